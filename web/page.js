// The page's own script: it reads the fields, hands their texts to the
// compiled core (core_calls.js) and writes what the core gives back, as the
// window's handlers do. Every digit, every limit and every error text comes
// from the core.
"use strict";
(function () {
  var calls = QuarnelCalls;
  var core = null;
  var mark = ".";
  // How long typing must pause before a conversion is announced, as in
  // the window.
  var TYPING_PAUSE_MS = 600;

  function field(id) { return document.getElementById(id); }

  // The decimal mark: ?decimal-mark=X where the core takes X for one, else
  // the browser's language's where it does, else ".".
  function chooseMark() {
    var asked = new URLSearchParams(location.search).get("decimal-mark");
    if (asked !== null && calls.usableMark(core, asked)) return asked;
    return calls.languageMark(core, navigator.languages && navigator.languages.length ? navigator.languages[0]
                                                                                          : navigator.language);
  }

  // --- Announcements: a field's name and text once typing pauses, never
  // the same text of a field twice in a row, never an empty one, and always
  // the text the field holds when it is spoken.
  var announcer = field("Announcer");
  var pending = null;
  var pauseTimer = 0;
  var lastSpoken = new Map();
  function speak(target) {
    lastSpoken.set(target, target.value);
    announcer.textContent = "";
    announcer.textContent = target.getAttribute("aria-label") + " " + target.value;
  }
  function announceOnPause(target) {
    pending = target;
    clearTimeout(pauseTimer);
    pauseTimer = setTimeout(function () {
      var target = pending;
      pending = null;
      if (target && target.value !== "" && target.value !== lastSpoken.get(target)) speak(target);
    }, TYPING_PAUSE_MS);
  }

  // --- The error box: modal, the window's caption and text; Enter or
  // Escape closes it, and the focus goes back where it was. The release of
  // the key that closed it does not act again in the field below.
  var errorBox = field("ErrorBox");
  var focusBefore = null;
  var keyClosing = null;
  var swallowRelease = null;
  function showError(text) {
    focusBefore = document.activeElement;
    field("ErrorText").textContent = calls.errorBoxText(core, text);
    errorBox.showModal();
    field("ErrorOk").focus();
  }
  // The key down when the box closes, if any, closed it.
  errorBox.addEventListener("keydown", function (event) { keyClosing = event.code; });
  errorBox.addEventListener("keyup", function () { keyClosing = null; });
  function closeError() {
    swallowRelease = keyClosing;
    keyClosing = null;
    errorBox.close();
    if (focusBefore && focusBefore.isConnected) focusBefore.focus();
  }
  field("ErrorOk").addEventListener("click", closeError);
  errorBox.addEventListener("cancel", function (event) {
    event.preventDefault();
    closeError();
  });

  // --- The unit fields.
  var written = new Set(); // unit fields holding a text the page wrote
  function write(target, text) {
    target.value = text;
    if (text === "") written.delete(target);
    else written.add(target);
  }

  function convertOnRelease(unit) {
    var paired = field(unit.dataset.paired);
    var result = calls.keyRelease(core, unit.dataset.unit, unit.value, mark);
    if (result.status === calls.STATUS.error) {
      showError(result.text);
      return;
    }
    if (result.status === calls.STATUS.ok) write(paired, result.text);
    // A refused text the page wrote itself, the conversion of the paired
    // field's text, leaves that field as the user typed it.
    else if (!written.has(unit)) write(paired, "");
    announceOnPause(paired);
  }

  // What of `inserted` fits between `before` and `after` in a unit field:
  // its first whole characters, as the core counts and cuts them. Line
  // feeds stand for the characters already there, since nothing joins
  // them into one character with what follows.
  function fitting(before, inserted, after) {
    var held = Math.min(before.length + after.length, 8);
    var filler = "\n".repeat(held);
    return calls.kept(core, filler + inserted).slice(held);
  }

  document.querySelectorAll("input[data-unit]").forEach(function (unit) {
    unit.addEventListener("beforeinput", function (event) {
      // A drop brings its text on its data transfer, the rest on data.
      var data = event.dataTransfer ? event.dataTransfer.getData("text/plain") : event.data;
      if (!core || data === null || !/^insert/.test(event.inputType)) return;
      var before = unit.value.slice(0, unit.selectionStart);
      var after = unit.value.slice(unit.selectionEnd);
      var kept = fitting(before, data, after);
      if (kept === data) return;
      event.preventDefault();
      // A typed character that does not fit is refused; a paste is cut.
      if (event.inputType !== "insertText" && kept !== "") document.execCommand("insertText", false, kept);
    });
    // The user's change empties the paired field until a key release
    // converts the new text.
    unit.addEventListener("input", function () {
      written.delete(unit);
      write(field(unit.dataset.paired), "");
    });
    // A key held down converts once, when it is let go: its repeats come
    // as presses only.
    unit.addEventListener("keyup", function (event) {
      if (!core) return;
      if (swallowRelease !== null && event.code === swallowRelease) {
        swallowRelease = null;
        return;
      }
      convertOnRelease(unit);
    });
    unit.addEventListener("keydown", function (event) {
      swallowRelease = null;
      // The numeric keypad's decimal key types the mark in use.
      if (event.code === "NumpadDecimal" && event.key !== mark && !event.repeat) {
        event.preventDefault();
        document.execCommand("insertText", false, mark);
      }
    });
  });

  // --- "Calculate".
  var result = field("DesignStressBox");
  field("Button1").addEventListener("click", function () {
    if (!core) return;
    var texts = ["LowTempBox", "LowStressBox", "HighTempBox", "HighStressBox", "DesignTempBox"].map(function (id) {
      return field(id).value;
    });
    var stress = calls.interpolate(core, texts, mark);
    if (stress.status !== calls.STATUS.ok) {
      showError(stress.text);
      return;
    }
    result.value = stress.text;
    // Read-only, and from the first result on a tab stop after "Calculate",
    // to be read and copied.
    result.tabIndex = 0;
    clearTimeout(pauseTimer);
    speak(result);
  });
  // The result field stands before "Calculate" in the page and after it in
  // the tab cycle.
  function tabFromTo(from, to, shift) {
    from.addEventListener("keydown", function (event) {
      if (event.key !== "Tab" || event.shiftKey !== shift || result.tabIndex < 0) return;
      event.preventDefault();
      to.focus();
      if (to === result) result.select();
    });
  }
  tabFromTo(field("Button1"), result, false);
  tabFromTo(result, field("Button1"), true);
  tabFromTo(result, field("About1"), false);
  tabFromTo(field("DesignTempBox"), field("Button1"), false);
  tabFromTo(field("Button1"), field("DesignTempBox"), true);
  tabFromTo(field("About1"), result, true);

  // --- "About": opens beside the page, modeless; Escape or its close
  // button closes it, and the focus goes back.
  var about = field("AboutForm");
  // The focus goes back to the page's field or button it was last in: the
  // menu's button takes it on the way, from a click or Alt+A.
  var lastInPage = field("Bar");
  document.addEventListener("focusin", function (event) {
    if (!event.target.closest("dialog, nav")) lastInPage = event.target;
  });
  field("About1").addEventListener("click", function () {
    if (about.open) return;
    about.show();
    field("AboutClose").focus();
  });
  function closeAbout() {
    about.close();
    lastInPage.focus();
  }
  field("AboutClose").addEventListener("click", closeAbout);
  about.addEventListener("keydown", function (event) {
    if (event.key === "Escape") {
      event.preventDefault();
      closeAbout();
    }
  });

  QuarnelCore().then(function (module) {
    core = module;
    mark = chooseMark();
    field("AboutVersion").textContent = calls.version(core);
    document.documentElement.dataset.decimalMark = mark;
    performance.mark("quarnel-ready");
    document.documentElement.dataset.ready = "true";
  });
})();

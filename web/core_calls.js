// The C library's functions (quarnel.h) as the page calls them from the
// WebAssembly module: texts in as UTF-8 in the module's memory, texts out
// as JavaScript strings. The page and its tests call the core through these
// alone, so the tests check the page's own path to it.
"use strict";
var QuarnelCalls = (function () {
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();
  var STATUS = { ok: 0, error: 1, refused: 2, invalid: 3, noMemory: 4, cut: 8 };

  // Runs call(pointers, lengths) with `texts` copied into the module's
  // memory, then frees them.
  function withTexts(core, texts, call) {
    var bytes = texts.map(function (text) { return encoder.encode(text); });
    var pointers = bytes.map(function (b) {
      var at = core._malloc(Math.max(b.length, 1));
      core.HEAPU8.set(b, at);
      return at;
    });
    try {
      return call(pointers, bytes.map(function (b) { return b.length; }));
    } finally {
      pointers.forEach(function (at) { core._free(at); });
    }
  }

  // Calls a function of quarnel.h that writes a text, with a buffer large
  // enough for any result: a second call with the length the first gave.
  function withResult(core, call) {
    var size = 128;
    for (;;) {
      var buffer = core._malloc(size + 4);
      var lengthAt = buffer + size;
      try {
        var status = call(buffer, size, lengthAt);
        var length = new Uint32Array(core.HEAPU8.buffer, lengthAt, 1)[0];
        if (length < size)
          return { status: status, text: decoder.decode(core.HEAPU8.subarray(buffer, buffer + length)) };
        size = length + 1;
      } finally {
        core._free(buffer);
      }
    }
  }

  // The paired field's text for `text` in the unit field `field` ("bar",
  // "Psi", ...): {status, text} as quarnel_convert() gives them.
  function convert(core, field, text, mark) {
    return withTexts(core, [field + "\0", text], function (at, lengths) {
      return withResult(core, function (buffer, size, lengthAt) {
        return core._quarnel_convert(at[0], at[1], lengths[1], mark.charCodeAt(0), buffer, size, lengthAt);
      });
    });
  }

  // The paired field's text after a key release in the unit field `field`
  // holding `text`, whole: {status, text} as quarnel_web_key_release() gives
  // them (web/key_release.cpp).
  function keyRelease(core, field, text, mark) {
    return withTexts(core, [field + "\0", text], function (at, lengths) {
      return withResult(core, function (buffer, size, lengthAt) {
        return core._quarnel_web_key_release(at[0], at[1], lengths[1], mark.charCodeAt(0), buffer, size, lengthAt);
      });
    });
  }

  // The error box's text as the page shows it, reordering characters as
  // placeholders (web/error_box_text.cpp).
  function errorBoxText(core, text) {
    return withTexts(core, [text], function (at, lengths) {
      var size = core._quarnel_web_error_box_text(at[0], lengths[0], 0, 0);
      if (size === 0 && lengths[0] !== 0) return text;
      var buffer = core._malloc(size + 1);
      try {
        core._quarnel_web_error_box_text(at[0], lengths[0], buffer, size + 1);
        return decoder.decode(core.HEAPU8.subarray(buffer, buffer + size));
      } finally {
        core._free(buffer);
      }
    });
  }

  // The design stress for the five texts in quarnel_interpolate()'s order.
  function interpolate(core, texts, mark) {
    return withTexts(core, texts, function (at, lengths) {
      var arrays = core._malloc(2 * 4 * 5);
      try {
        var words = new Uint32Array(core.HEAPU8.buffer, arrays, 10);
        for (var i = 0; i < 5; ++i) {
          words[i] = at[i];
          words[5 + i] = lengths[i];
        }
        return withResult(core, function (buffer, size, lengthAt) {
          return core._quarnel_interpolate(arrays, arrays + 4 * 5, mark.charCodeAt(0), buffer, size, lengthAt);
        });
      } finally {
        core._free(arrays);
      }
    });
  }

  // What a unit field keeps of `text`: its first whole characters that fit.
  function kept(core, text) {
    return withTexts(core, [text], function (at, lengths) {
      var length = core._quarnel_kept_length(at[0], lengths[0]);
      return decoder.decode(core.HEAPU8.subarray(at[0], at[0] + length));
    });
  }

  function statusWord(core, status) {
    var word = core._quarnel_status_word(status);
    return word === 0 ? null : core.UTF8ToString(word);
  }

  // Whether `mark` can separate decimals: the library refuses any other.
  function usableMark(core, mark) {
    return mark.length === 1 && convert(core, "bar", "", mark).status !== STATUS.invalid;
  }

  // The decimal mark of the language `language` ("de-DE"), as the
  // browser's number format writes it, where the library takes it for one;
  // "." otherwise, as the window does.
  function languageMark(core, language) {
    var parts = new Intl.NumberFormat(language).formatToParts(1.5);
    var decimal = parts.filter(function (part) { return part.type === "decimal"; })[0];
    return decimal && usableMark(core, decimal.value) ? decimal.value : ".";
  }

  return { STATUS: STATUS, convert: convert, keyRelease: keyRelease, errorBoxText: errorBoxText, interpolate: interpolate, kept: kept, statusWord: statusWord,
           usableMark: usableMark, languageMark: languageMark, version: function (core) { return core.UTF8ToString(core._quarnel_version()); } };
})();
if (typeof module !== "undefined") module.exports = QuarnelCalls;

// The shared table of window texts (tests/convert/window_texts.tsv) through
// the page's WebAssembly core under Node.js, by the calls the page makes
// (web/core_calls.js): every row's status and text byte for byte, and what
// the C interface says of each computation beside them: how the text
// computed ended, what a unit field kept of a longer text, and the error
// box's text or why nothing was converted; and the page's key release on
// the text a unit field keeps gives the same paired text. A "# locale" section takes its
// mark from that language's number format, as the page takes the browser's.
// Usage: node window_texts_test.js <quarnel_core.js> <core_calls.js> <table>
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const [modulePath, callsPath, tablePath] = process.argv.slice(2);
const QuarnelCore = require(modulePath);
const calls = require(callsPath);

function computeRow(core, name, texts, mark) {
  if (name === "interpolate") return calls.interpolate(core, texts, mark);
  return calls.convert(core, name, texts[0], mark);
}

QuarnelCore().then((core) => {
  const { STATUS } = calls;
  let mark = null;
  let rows = 0;
  const failures = [];
  for (const line of fs.readFileSync(tablePath, "utf8").split("\n")) {
    if (line.startsWith("# decimal mark ")) mark = line.slice(-1);
    if (line.startsWith("# locale ")) {
      const language = line.slice("# locale ".length).split(".")[0].replace("_", "-");
      mark = calls.languageMark(core, language);
    }
    if (line === "" || line.startsWith("#")) continue;
    assert.notEqual(mark, null, "a row before the first section");
    const columns = line.split("\t");
    const [name, ...texts] = columns.slice(0, -6);
    const [computed, kept, reason, , status, text] = columns.slice(-6);
    const result = computeRow(core, name, texts, mark);
    const cut = (result.status & STATUS.cut) !== 0;
    const outcome = result.status & ~STATUS.cut;
    const shown = {
      status: calls.statusWord(core, result.status),
      text: outcome === STATUS.refused ? "" : result.text,
      computed: calls.statusWord(core, outcome),
      kept: cut ? calls.kept(core, texts[0]) : "",
      reason: outcome === STATUS.ok ? "" : result.text,
    };
    const expected = { status, text, computed, kept, reason };
    // The page's own key release, on what the field keeps, gives the same.
    if (name !== "interpolate") {
      const release = calls.keyRelease(core, name, cut ? shown.kept : texts[0], mark);
      shown.keyRelease = { status: calls.statusWord(core, release.status), text: release.text };
      expected.keyRelease = { status: computed, text: { ok: text, error: reason }[computed] ?? "" };
    }
    try {
      assert.deepEqual(shown, expected);
    } catch (error) {
      failures.push(`${JSON.stringify(line.slice(0, 80))} (mark ${mark}):\n${error.message}`);
    }
    ++rows;
  }
  if (rows < 100) failures.push(`only ${rows} rows read`);
  if (failures.length) {
    console.error(failures.join("\n\n"));
    process.exit(1);
  }
  console.log(`${rows} rows of the table, byte for byte`);
});

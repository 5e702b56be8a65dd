/* The Python module quarnel: a thin binding over libquarnel (quarnel.h).
 * Texts in, texts out; every digit comes from the C library.
 *
 * Each call reads its texts while it holds the GIL (a str's UTF-8 lives as
 * long as the str, which the call holds), lets the library compute without
 * the GIL, and makes the Python results once it holds the GIL again. A batch
 * does so a chunk of rows at a time, so that its memory stays small and
 * another thread runs beside it. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <math.h>
#include <quarnel.h>
#include <stdlib.h>

#define INTERPOLATION_TEXTS 5
/* The rows a batch computes each time it lets the GIL go. */
#define CHUNK_ROWS 1024
/* The room a batch's arena starts with, and a single call's; either grows
 * to what its results take. */
#define BATCH_ROOM 65536
#define SINGLE_ROOM 256

PyDoc_STRVAR(
    module_doc,
    "Quarnel's texts, digit for digit what its window shows.\n"
    "\n"
    "Texts in, texts out: each function takes the texts a person types into\n"
    "Quarnel's window and gives the text the window then shows, computed in\n"
    "80-bit extended arithmetic with fixed rounding points by the same code as\n"
    "the window and quarnel-convert, so every machine gives the same digits.\n"
    "\n"
    "    >>> import quarnel\n"
    "    >>> quarnel.convert(\"bar\", \"1\")\n"
    "    '14.5038'\n"
    "    >>> quarnel.convert(\"cel\", \"1,5\", decimal_mark=\",\")\n"
    "    '34,7'\n"
    "    >>> quarnel.interpolate(\"20\", \"100\", \"100\", \"137.9\", \"50\")\n"
    "    '114.212497711182'\n"
    "    >>> quarnel.convert(\"bar\", \"abc\")\n"
    "    Traceback (most recent call last):\n"
    "    quarnel.Error: 'abc' is not a valid floating point value.\n"
    "    >>> quarnel.convert_many(\"psi\", [\"1\", \"\", \"x\", None])\n"
    "    [('ok', '0.06894'), ('refused', ''), ('error', \"'x' is not a valid floating point value.\"), "
    "('invalid', 'row 3: a str is needed, not NoneType')]\n"
    "    >>> quarnel.convert_details(\"cel\", \"-17.777778\")\n"
    "    Details(status='cut', result='0.00014', computed='ok', kept='-17.7777', reason='', note='')\n"
    "\n"
    "The unit fields are bar, psi, cel, far, nmm and ksi (or the window's names,\n"
    "Bar, CelBox, NewtonBox, ..., in any letter case); each converts into its\n"
    "paired field. Numbers are read and written with the decimal mark given\n"
    "(\".\" unless decimal_mark says otherwise), never with the locale's, so no\n"
    "machine's settings change a digit.\n"
    "\n"
    "A float is no text: it has already lost the digits that were typed, and the\n"
    "window reads the typed text. convert() and interpolate() raise TypeError\n"
    "for it; the calls that never raise for a text (convert_many(),\n"
    "interpolate_many(), convert_details(), interpolate_details()) give such a\n"
    "row, and a str holding a lone surrogate, the status 'invalid' with the\n"
    "reason, and compute every other row.\n"
    "\n"
    "The computations run without the GIL, so other threads run meanwhile.");

enum Word {
  WORD_OK,
  WORD_ERROR,
  WORD_REFUSED,
  WORD_CUT,
  WORD_INVALID,
  WORD_NO_MEMORY,
  WORD_EXTRAPOLATED,
  WORD_EMPTY,
  WORDS
};

typedef struct {
  PyObject *error;
  PyObject *refused;
  PyObject *cut_warning;
  PyObject *extrapolation_warning;
  PyObject *details; /* the named tuple type Details */
  PyObject *words[WORDS];
} ModuleState;

static ModuleState *state_of(PyObject *module) { return (ModuleState *)PyModule_GetState(module); }

static PyObject *word(ModuleState *state, enum Word which) { return Py_NewRef(state->words[which]); }

/* The word of a status, as quarnel_status_word() names it. */
static enum Word word_of(int status) {
  if ((status & QUARNEL_CUT) != 0) return WORD_CUT;
  switch (status) {
    case QUARNEL_OK:
      return WORD_OK;
    case QUARNEL_ERROR:
      return WORD_ERROR;
    case QUARNEL_REFUSED:
      return WORD_REFUSED;
    case QUARNEL_NO_MEMORY:
      return WORD_NO_MEMORY;
    default:
      return WORD_INVALID;
  }
}

/* ---- Reading texts (with the GIL) ---- */

/* Why a value is no text the library can read: a new str, "a str is needed,
 * not float: ...", or "... lone surrogate ..."; NULL with an exception set
 * only when even that could not be made. */
static PyObject *why_no_text(PyObject *value) {
  if (PyUnicode_Check(value)) {
    const Py_ssize_t length = PyUnicode_GET_LENGTH(value);
    Py_ssize_t at = 0;
    Py_UCS4 character = 0;
    for (; at < length; ++at) {
      character = PyUnicode_READ_CHAR(value, at);
      if (character >= 0xD800 && character <= 0xDFFF) break;
    }
    char code[16];
    snprintf(code, sizeof code, "U+%04X", (unsigned)character);
    return PyUnicode_FromFormat(
        "a lone surrogate, %s at index %zd, is no character: decode the data with errors='replace', not "
        "'surrogateescape'",
        code, at);
  }
  const char *hint = "";
  if (PyFloat_Check(value)) {
    hint = isnan(PyFloat_AS_DOUBLE(value))
               ? " (NaN, as an empty pandas cell reads; '' is an empty field)"
               : ": a float has already lost the digits that were typed; give the text as typed, for "
                 "example '137.9'";
  } else if (PyBytes_Check(value)) {
    hint = ": decode the bytes first";
  }
  return PyUnicode_FromFormat("a str is needed, not %.100s%s", Py_TYPE(value)->tp_name, hint);
}

/* The UTF-8 of a text: NULL, with no exception set, for a value that is no
 * str or a str the library cannot be given (a lone surrogate). */
static const char *utf8_of(PyObject *value, Py_ssize_t *length) {
  if (!PyUnicode_Check(value)) return NULL;
  if (PyUnicode_IS_ASCII(value)) {
    *length = PyUnicode_GET_LENGTH(value);
    return (const char *)PyUnicode_DATA(value);
  }
  const char *text = PyUnicode_AsUTF8AndSize(value, length);
  if (text == NULL && PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) PyErr_Clear();
  return text;
}

/* The decimal mark argument: one character, which the library checks. */
static int mark_of(PyObject *value, char *mark) {
  if (value == NULL) {
    *mark = '.';
    return 0;
  }
  if (!PyUnicode_Check(value) || PyUnicode_GetLength(value) != 1) {
    PyErr_SetString(PyExc_ValueError, "decimal_mark must be a str of one character, such as '.' or ','");
    return -1;
  }
  const Py_UCS4 character = PyUnicode_ReadChar(value, 0);
  if (character >= 128) {
    PyErr_Format(PyExc_ValueError, "invalid decimal mark '%U': one printable ASCII character is needed",
                 value);
    return -1;
  }
  /* An ASCII character that cannot be a mark reaches the library, which
   * says why. */
  *mark = (char)character;
  return 0;
}

/* The field argument, without a NUL inside, which would cut its name. */
static const char *field_of(PyObject *value) {
  Py_ssize_t length;
  const char *field = PyUnicode_AsUTF8AndSize(value, &length);
  if (field != NULL && strlen(field) != (size_t)length) {
    PyErr_SetString(PyExc_ValueError, "unknown field: a field's name holds no NUL character");
    return NULL;
  }
  return field;
}

/* ---- Computing (without the GIL) ---- */

/* What every row of a call shares. */
typedef struct {
  const char *field; /* NULL for the interpolation */
  char mark;
  int details; /* whether rows are to give their details: kept and note */
} Job;

/* One computation: its texts in, the library's answer out. */
typedef struct {
  const char *texts[INTERPOLATION_TEXTS];
  size_t lengths[INTERPOLATION_TEXTS];
  PyObject *held;    /* what keeps the texts alive, for a row of its own (a tuple) */
  PyObject *invalid; /* why the row could not be read (a str); it is not computed */
  int status;
  size_t result; /* where its text starts in the arena */
  size_t length;
  size_t kept; /* the bytes a unit field keeps of a cut text */
  int extrapolated;
} Row;

/* Where a chunk's results are written, one after the other. */
typedef struct {
  char *bytes;
  size_t size;
  size_t used;
} Arena;

/* Room for `more` bytes beyond those used; callable without the GIL. */
static int make_room(Arena *arena, size_t more) {
  if (arena->size - arena->used >= more) return 0;
  size_t size = arena->size > 0 ? arena->size : SINGLE_ROOM;
  while (size - arena->used < more) size *= 2;
  char *bytes = PyMem_RawRealloc(arena->bytes, size);
  if (bytes == NULL) return -1;
  arena->bytes = bytes;
  arena->size = size;
  return 0;
}

static int call_library(const Job *job, const Row *row, char *buffer, size_t size, size_t *length) {
  if (job->field != NULL)
    return quarnel_convert(job->field, row->texts[0], row->lengths[0], job->mark, buffer, size, length);
  return quarnel_interpolate(row->texts, row->lengths, job->mark, buffer, size, length);
}

/* Computes a row into the arena; -1 when no memory was left for its text. */
static int compute(const Job *job, Row *row, Arena *arena) {
  for (;;) {
    const size_t room = arena->size - arena->used;
    row->status = call_library(job, row, arena->bytes + arena->used, room, &row->length);
    if (row->length < room) break;
    if (make_room(arena, row->length + 1) < 0) return -1;
  }
  row->result = arena->used;
  arena->used += row->length;
  if (!job->details) return 0;
  if ((row->status & QUARNEL_CUT) != 0) row->kept = quarnel_kept_length(row->texts[0], row->lengths[0]);
  if (job->field == NULL && row->status == QUARNEL_OK)
    row->extrapolated = quarnel_extrapolated(row->texts, row->lengths, job->mark);
  return 0;
}

/* Computes rows[0..count) that could be read, without the GIL. */
static int compute_all(const Job *job, Row *rows, Py_ssize_t count, Arena *arena, size_t room) {
  int failed = 0;
  arena->used = 0;
  Py_BEGIN_ALLOW_THREADS;
  if (make_room(arena, room) < 0) failed = -1;
  for (Py_ssize_t i = 0; failed == 0 && i < count; ++i) {
    if (rows[i].invalid == NULL) failed = compute(job, &rows[i], arena);
  }
  Py_END_ALLOW_THREADS;
  if (failed < 0) PyErr_NoMemory();
  return failed;
}

/* ---- Results (with the GIL) ---- */

/* A str of UTF-8 bytes; the empty str and plain ASCII without a detour. */
static PyObject *str_of(ModuleState *state, const char *bytes, size_t length) {
  if (length == 0) return word(state, WORD_EMPTY);
  unsigned char high = 0;
  for (size_t i = 0; i < length; ++i) high |= (unsigned char)bytes[i];
  if (high >= 0x80) return PyUnicode_DecodeUTF8(bytes, (Py_ssize_t)length, "replace");
  PyObject *text = PyUnicode_New((Py_ssize_t)length, 127);
  if (text != NULL) memcpy(PyUnicode_DATA(text), bytes, length);
  return text;
}

/* A Details tuple of six new references, each stolen (NULL: all dropped). */
static PyObject *details_of(ModuleState *state, PyObject *fields[6]) {
  PyObject *details = NULL;
  int complete = 1;
  for (int i = 0; i < 6; ++i) complete = complete && fields[i] != NULL;
  /* What the named tuple's own __new__ makes, without its Python code. */
  PyTypeObject *type = (PyTypeObject *)state->details;
  if (complete && (details = type->tp_alloc(type, 6)) != NULL) {
    for (int i = 0; i < 6; ++i) PyTuple_SET_ITEM(details, i, fields[i]);
    return details;
  }
  for (int i = 0; i < 6; ++i) Py_XDECREF(fields[i]);
  return NULL;
}

/* A (status, text) pair of two new references, each stolen. */
static PyObject *pair_of(PyObject *status, PyObject *text) {
  PyObject *pair = NULL;
  if (status != NULL && text != NULL && (pair = PyTuple_New(2)) != NULL) {
    PyTuple_SET_ITEM(pair, 0, status);
    PyTuple_SET_ITEM(pair, 1, text);
    return pair;
  }
  Py_XDECREF(status);
  Py_XDECREF(text);
  return NULL;
}

/* A row as a batch gives it: quarnel-convert's two columns, the status word
 * and the text the window shows (empty where it converts nothing, why for
 * a row that could not be read), or with details the six of Details. */
static PyObject *value_of(ModuleState *state, const Job *job, const Row *row, const Arena *arena) {
  if (row->invalid != NULL) {
    if (!job->details) return pair_of(word(state, WORD_INVALID), Py_NewRef(row->invalid));
    PyObject *fields[6] = {word(state, WORD_INVALID), Py_NewRef(row->invalid), word(state, WORD_INVALID),
                           word(state, WORD_EMPTY),   Py_NewRef(row->invalid), word(state, WORD_EMPTY)};
    return details_of(state, fields);
  }
  const int computed = row->status & ~QUARNEL_CUT;
  if (computed == QUARNEL_NO_MEMORY) return PyErr_NoMemory();
  PyObject *text = str_of(state, arena->bytes + row->result, row->length);
  if (text == NULL) return NULL;
  PyObject *result = computed == QUARNEL_REFUSED ? word(state, WORD_EMPTY) : Py_NewRef(text);
  if (!job->details) {
    Py_DECREF(text);
    return pair_of(word(state, word_of(row->status)), result);
  }
  PyObject *fields[6] = {
      word(state, word_of(row->status)),
      result,
      word(state, word_of(computed)),
      (row->status & QUARNEL_CUT) != 0 ? str_of(state, row->texts[0], row->kept) : word(state, WORD_EMPTY),
      computed == QUARNEL_OK ? word(state, WORD_EMPTY) : Py_NewRef(text),
      word(state, row->extrapolated ? WORD_EXTRAPOLATED : WORD_EMPTY),
  };
  Py_DECREF(text);
  return details_of(state, fields);
}

static void release_row(Row *row) {
  Py_CLEAR(row->held);
  Py_CLEAR(row->invalid);
}

/* ---- One call ---- */

/* Reads a single call's texts into `row`; -1 with TypeError or ValueError
 * for a value that is no text the library can read, naming its argument. */
static int read_or_raise(PyObject *const values[], const char *const names[], int count, Row *row) {
  for (int i = 0; i < count; ++i) {
    Py_ssize_t length;
    if ((row->texts[i] = utf8_of(values[i], &length)) != NULL) {
      row->lengths[i] = (size_t)length;
      continue;
    }
    if (PyErr_Occurred()) return -1;
    PyObject *why = why_no_text(values[i]);
    if (why != NULL) {
      PyErr_Format(PyUnicode_Check(values[i]) ? PyExc_ValueError : PyExc_TypeError, "%s: %U", names[i], why);
      Py_DECREF(why);
    }
    return -1;
  }
  return 0;
}

/* Reads a call's texts into `row`, where what cannot be read makes the row
 * invalid, saying which text and why; -1 only when that could not be said. */
static int read_or_invalid(PyObject *const values[], const char *const names[], int count,
                           const char *row_name, Py_ssize_t index, Row *row) {
  for (int i = 0; i < count; ++i) {
    Py_ssize_t length;
    if ((row->texts[i] = utf8_of(values[i], &length)) != NULL) {
      row->lengths[i] = (size_t)length;
      continue;
    }
    if (PyErr_Occurred()) return -1;
    PyObject *why = why_no_text(values[i]);
    if (why == NULL) return -1;
    if (row_name == NULL) {
      row->invalid = PyUnicode_FromFormat("%s: %U", names[i], why);
    } else if (count == 1) {
      row->invalid = PyUnicode_FromFormat("%s %zd: %U", row_name, index, why);
    } else {
      row->invalid = PyUnicode_FromFormat("%s %zd, %s: %U", row_name, index, names[i], why);
    }
    Py_DECREF(why);
    return row->invalid != NULL ? 0 : -1;
  }
  return 0;
}

/* A call that is wrong whatever its texts (an unknown field, a decimal mark
 * that cannot be one) raises ValueError with the library's text. */
static int check_job(const Job *job) {
  static const char *const no_texts[INTERPOLATION_TEXTS];
  static const size_t no_lengths[INTERPOLATION_TEXTS];
  char why[512];
  size_t length;
  const int status = job->field != NULL
                         ? quarnel_convert(job->field, NULL, 0, job->mark, why, sizeof why, &length)
                         : quarnel_interpolate(no_texts, no_lengths, job->mark, why, sizeof why, &length);
  if (status == QUARNEL_NO_MEMORY) {
    PyErr_NoMemory();
    return -1;
  }
  if (status != QUARNEL_INVALID) return 0;
  PyObject *message =
      PyUnicode_DecodeUTF8(why, (Py_ssize_t)(length < sizeof why ? length : sizeof why - 1), "replace");
  if (message != NULL) {
    PyErr_SetObject(PyExc_ValueError, message);
    Py_DECREF(message);
  }
  return -1;
}

/* Computes the one row of a single call: ValueError for a call that is
 * wrong whatever its texts, which the library tells as it computes. */
static PyObject *one_row(ModuleState *state, const Job *job, Row *row) {
  Arena arena = {NULL, 0, 0};
  PyObject *value = NULL;
  if (row->invalid != NULL) {
    if (check_job(job) == 0) value = value_of(state, job, row, &arena);
  } else if (compute_all(job, row, 1, &arena, SINGLE_ROOM) == 0) {
    if (row->status != QUARNEL_INVALID) {
      value = value_of(state, job, row, &arena);
    } else {
      PyObject *why = str_of(state, arena.bytes + row->result, row->length);
      if (why != NULL) {
        PyErr_SetObject(PyExc_ValueError, why);
        Py_DECREF(why);
      }
    }
  }
  PyMem_RawFree(arena.bytes);
  release_row(row);
  return value;
}

/* The CutWarning for a unit-field text longer than the field takes. */
static int warn_cut(ModuleState *state, const Job *job, PyObject *text, const Row *row) {
  const size_t kept = quarnel_kept_length(row->texts[0], row->lengths[0]);
  PyObject *kept_text = PyUnicode_DecodeUTF8(row->texts[0], (Py_ssize_t)kept, "replace");
  if (kept_text == NULL) return -1;
  PyObject *message =
      PyUnicode_FromFormat("%s: '%U' is longer than the %d characters the field takes; the window keeps '%U'",
                           job->field, text, QUARNEL_FIELD_CHARACTERS, kept_text);
  Py_DECREF(kept_text);
  if (message == NULL) return -1;
  const int failed = PyErr_WarnEx(state->cut_warning, PyUnicode_AsUTF8(message), 1);
  Py_DECREF(message);
  return failed;
}

/* The ExtrapolationWarning for a design temperature outside the points'. */
static int warn_extrapolated(ModuleState *state, PyObject *const values[INTERPOLATION_TEXTS]) {
  PyObject *message = PyUnicode_FromFormat(
      "the design temperature '%U' lies outside the two points' temperatures '%U' and '%U': the design "
      "stress is extrapolated",
      values[4], values[0], values[2]);
  if (message == NULL) return -1;
  const int failed = PyErr_WarnEx(state->extrapolation_warning, PyUnicode_AsUTF8(message), 1);
  Py_DECREF(message);
  return failed;
}

/* The text of one call, or its exception: Error for the error box's text,
 * Refused for a text the window converts nothing for, a CutWarning first for
 * a text longer than the field takes, an ExtrapolationWarning beside a design
 * stress that is extrapolated. */
static PyObject *text_or_raise(ModuleState *state, Job *job, PyObject *const values[], Row *row) {
  job->details = 1;
  PyObject *details = one_row(state, job, row);
  if (details == NULL) return NULL;
  PyObject *status = PyTuple_GET_ITEM(details, 0);
  PyObject *computed = PyTuple_GET_ITEM(details, 2);
  PyObject *value = NULL;
  if (status == state->words[WORD_CUT] && warn_cut(state, job, values[0], row) < 0) {
    /* the warning raised */
  } else if (computed == state->words[WORD_ERROR]) {
    PyErr_SetObject(state->error, PyTuple_GET_ITEM(details, 4));
  } else if (computed == state->words[WORD_REFUSED]) {
    PyErr_SetObject(state->refused, PyTuple_GET_ITEM(details, 4));
  } else if (PyTuple_GET_ITEM(details, 5) == state->words[WORD_EXTRAPOLATED] &&
             warn_extrapolated(state, values) < 0) {
    /* the warning raised */
  } else {
    value = Py_NewRef(PyTuple_GET_ITEM(details, 1));
  }
  Py_DECREF(details);
  return value;
}

static char *convert_keywords[] = {"", "", "decimal_mark", NULL};
static const char *const text_name[1] = {"text"};

/* convert()'s and convert_details()'s arguments, read and checked. */
static int convert_job(PyObject *args, PyObject *keywords, const char *format, Job *job, PyObject **text) {
  PyObject *field, *mark_value = NULL;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, format, convert_keywords, &field, text, &mark_value))
    return -1;
  if ((job->field = field_of(field)) == NULL || mark_of(mark_value, &job->mark) < 0) return -1;
  return 0;
}

PyDoc_STRVAR(convert_doc,
             "convert(field, text, /, *, decimal_mark='.')\n"
             "--\n"
             "\n"
             "The paired field's text after `text` is typed into the unit field `field`\n"
             "of a freshly opened window.\n"
             "\n"
             "    >>> quarnel.convert(\"bar\", \"1\")\n"
             "    '14.5038'\n"
             "    >>> quarnel.convert(\"cel\", \"1\")    # 33.8 is held just below itself\n"
             "    '33.79999'\n"
             "\n"
             "field: bar, psi, cel, far, nmm, ksi, or the window's name for it, in any\n"
             "letter case. Raises quarnel.Error with the error box's text for a text that\n"
             "is not a number or arithmetic that faults; quarnel.Refused (a ValueError)\n"
             "where the window converts nothing: an empty text, a lone sign, a value not\n"
             "strictly between -999999.99 and 999999.99. A text longer than the field\n"
             "takes (8 characters) is read as the field keeps it, with a\n"
             "quarnel.CutWarning. ValueError for an unknown field, a decimal mark that\n"
             "cannot be one, or a text holding a lone surrogate; TypeError for a text\n"
             "that is not a str. convert_details() tells all of this without raising.");

static PyObject *convert(PyObject *module, PyObject *args, PyObject *keywords) {
  Job job = {0};
  Row row = {0};
  PyObject *text;
  if (convert_job(args, keywords, "UO|$O:convert", &job, &text) < 0 ||
      read_or_raise(&text, text_name, 1, &row) < 0)
    return NULL;
  return text_or_raise(state_of(module), &job, &text, &row);
}

PyDoc_STRVAR(convert_details_doc,
             "convert_details(field, text, /, *, decimal_mark='.')\n"
             "--\n"
             "\n"
             "What convert() tells, as a quarnel.Details, without raising for any\n"
             "text: (status, result, computed, kept, reason, note).\n"
             "\n"
             "    >>> quarnel.convert_details(\"bar\", \"1\")\n"
             "    Details(status='ok', result='14.5038', computed='ok', kept='', reason='', note='')\n"
             "    >>> quarnel.convert_details(\"psi\", \"12345678x\").kept\n"
             "    '12345678'\n"
             "    >>> quarnel.convert_details(\"bar\", \"\").reason\n"
             "    \"bar: '' holds no number; nothing is converted\"\n"
             "    >>> quarnel.convert_details(\"bar\", 1.5).status\n"
             "    'invalid'\n"
             "\n"
             "status: 'ok', 'error', 'refused', 'cut' (the text was longer than the\n"
             "field takes) or 'invalid' (a text that is no str, or holds a lone\n"
             "surrogate); result: the text the window shows, '' where it converts\n"
             "nothing; computed: how the text computed ended ('ok', 'error',\n"
             "'refused'; 'invalid'); kept: what the field keeps of a cut text; reason:\n"
             "the error box's text, why nothing was converted, or why the text could\n"
             "not be read; note: '' (a conversion never extrapolates).\n"
             "ValueError for an unknown field or a decimal mark that cannot be one.");

static PyObject *convert_details(PyObject *module, PyObject *args, PyObject *keywords) {
  Job job = {0};
  Row row = {0};
  PyObject *text;
  if (convert_job(args, keywords, "UO|$O:convert_details", &job, &text) < 0 ||
      read_or_invalid(&text, text_name, 1, NULL, 0, &row) < 0)
    return NULL;
  job.details = 1;
  return one_row(state_of(module), &job, &row);
}

static char *interpolate_keywords[] = {"", "", "", "", "", "decimal_mark", NULL};
static const char *const interpolation_names[INTERPOLATION_TEXTS] = {"low_temp", "low_stress", "up_temp",
                                                                     "up_stress", "design_temp"};

/* interpolate()'s and interpolate_details()' arguments, read and checked. */
static int interpolation_job(PyObject *args, PyObject *keywords, const char *format, Job *job,
                             PyObject *values[INTERPOLATION_TEXTS]) {
  PyObject *mark_value = NULL;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, format, interpolate_keywords, &values[0], &values[1],
                                   &values[2], &values[3], &values[4], &mark_value))
    return -1;
  job->field = NULL;
  return mark_of(mark_value, &job->mark);
}

PyDoc_STRVAR(interpolate_doc,
             "interpolate(low_temp, low_stress, up_temp, up_stress, design_temp, /, *, decimal_mark='.')\n"
             "--\n"
             "\n"
             "The design stress the \"Interpolation\" box shows after \"Calculate\": on\n"
             "the straight line through the two temperature/stress points, at the\n"
             "design temperature. The fields hold 32-bit floats, so 137.9 is\n"
             "137.899993896484.\n"
             "\n"
             "    >>> quarnel.interpolate(\"20\", \"100\", \"100\", \"137.9\", \"50\")\n"
             "    '114.212497711182'\n"
             "\n"
             "A design temperature outside the two points' temperatures gives the same\n"
             "digits as the window, with a quarnel.ExtrapolationWarning. Raises\n"
             "quarnel.Error with the error box's text (\"Floating point division by\n"
             "zero.\" for equal temperatures); TypeError for a text that is not a str,\n"
             "ValueError for one holding a lone surrogate.");

static PyObject *interpolate(PyObject *module, PyObject *args, PyObject *keywords) {
  Job job = {0};
  Row row = {0};
  PyObject *values[INTERPOLATION_TEXTS];
  if (interpolation_job(args, keywords, "OOOOO|$O:interpolate", &job, values) < 0 ||
      read_or_raise(values, interpolation_names, INTERPOLATION_TEXTS, &row) < 0)
    return NULL;
  return text_or_raise(state_of(module), &job, values, &row);
}

PyDoc_STRVAR(interpolate_details_doc,
             "interpolate_details(low_temp, low_stress, up_temp, up_stress, design_temp, /, *, "
             "decimal_mark='.')\n"
             "--\n"
             "\n"
             "What interpolate() tells, as a quarnel.Details, without raising for any\n"
             "text: (status, result, computed, kept, reason, note).\n"
             "\n"
             "    >>> quarnel.interpolate_details(\"20\", \"100\", \"100\", \"137.9\", \"120\")\n"
             "    Details(status='ok', result='147.374992370605', computed='ok', kept='', reason='', "
             "note='extrapolated')\n"
             "\n"
             "status and computed: 'ok', 'error' or 'invalid' (a text that is no str,\n"
             "or holds a lone surrogate); result: the design stress, or the error box's\n"
             "text; kept: '' (the fields take any length); reason: the error box's\n"
             "text, or why a text could not be read; note: 'extrapolated' when the\n"
             "design temperature lies outside the two points' temperatures (a point's\n"
             "own is inside), else ''. ValueError for a decimal mark that cannot be one.");

static PyObject *interpolate_details(PyObject *module, PyObject *args, PyObject *keywords) {
  Job job = {0};
  Row row = {0};
  PyObject *values[INTERPOLATION_TEXTS];
  if (interpolation_job(args, keywords, "OOOOO|$O:interpolate_details", &job, values) < 0 ||
      read_or_invalid(values, interpolation_names, INTERPOLATION_TEXTS, NULL, 0, &row) < 0)
    return NULL;
  job.details = 1;
  return one_row(state_of(module), &job, &row);
}

/* ---- Batches ---- */

/* Reads item `index` of a batch into `row`, which holds it (a reference
 * stolen): a text, or for the interpolation a sequence of five, held as a
 * tuple of its own, so that its texts stay whatever becomes of the item.
 * What cannot be read makes the row invalid. */
static int read_item(const Job *job, PyObject *item, Py_ssize_t index, Row *row) {
  if (job->field != NULL) {
    row->held = item;
    return read_or_invalid(&item, text_name, 1, "row", index, row);
  }
  if (!PyUnicode_Check(item) && (row->held = PySequence_Tuple(item)) == NULL) {
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) {
      Py_DECREF(item);
      return -1;
    }
    PyErr_Clear();
  }
  if (row->held == NULL || PyTuple_GET_SIZE(row->held) != INTERPOLATION_TEXTS) {
    row->invalid = row->held == NULL
                       ? PyUnicode_FromFormat("row %zd: a sequence of 5 texts is needed, not %.100s", index,
                                              Py_TYPE(item)->tp_name)
                       : PyUnicode_FromFormat("row %zd: 5 texts are needed, not %zd", index,
                                              PyTuple_GET_SIZE(row->held));
    Py_DECREF(item);
    return row->invalid != NULL ? 0 : -1;
  }
  Py_DECREF(item);
  return read_or_invalid(&PyTuple_GET_ITEM(row->held, 0), interpolation_names, INTERPOLATION_TEXTS, "row",
                         index, row);
}

/* Reads up to CHUNK_ROWS items of `iterator` into `rows`; -1 on an
 * exception, which leaves the rows read to be released. */
static int read_chunk(const Job *job, PyObject *iterator, Py_ssize_t first, Row *rows, Py_ssize_t *read) {
  PyObject *item;
  for (*read = 0; *read < CHUNK_ROWS && (item = PyIter_Next(iterator)) != NULL; ++*read) {
    memset(&rows[*read], 0, sizeof(Row));
    if (read_item(job, item, first + *read, &rows[*read]) < 0) {
      release_row(&rows[(*read)++]);
      return -1;
    }
  }
  return PyErr_Occurred() ? -1 : 0;
}

/* Every item of `iterable` computed, a chunk at a time: read with the GIL,
 * computed without it, made into values with it. A value holds nothing but
 * str, so it can be no part of a cycle: untracked, the collector does not
 * scan a million of them again and again as the list grows. */
static PyObject *run_batch(ModuleState *state, const Job *job, PyObject *iterable, const char *what) {
  if (PyUnicode_Check(iterable)) {
    PyErr_Format(PyExc_TypeError, "%s must be an iterable, not one str", what);
    return NULL;
  }
  PyObject *iterator = PyObject_GetIter(iterable);
  if (iterator == NULL) return NULL;
  /* As long as the iterable says it is, grown or cut to what it gives. */
  const Py_ssize_t expected = PyObject_LengthHint(iterable, 0);
  PyObject *values = expected >= 0 ? PyList_New(expected) : NULL;
  Row *rows = PyMem_Calloc(CHUNK_ROWS, sizeof(Row));
  Arena arena = {NULL, 0, 0};
  if (values == NULL || rows == NULL) {
    PyErr_NoMemory();
    Py_CLEAR(values);
  }
  Py_ssize_t count = 0;
  for (Py_ssize_t read = CHUNK_ROWS; values != NULL && read == CHUNK_ROWS;) {
    if (read_chunk(job, iterator, count, rows, &read) < 0 ||
        compute_all(job, rows, read, &arena, BATCH_ROOM) < 0)
      Py_CLEAR(values);
    for (Py_ssize_t i = 0; i < read; ++i, ++count) {
      PyObject *value = values != NULL ? value_of(state, job, &rows[i], &arena) : NULL;
      if (value != NULL) PyObject_GC_UnTrack(value);
      if (values == NULL || value == NULL) {
        Py_CLEAR(values);
        Py_XDECREF(value);
      } else if (count < expected) {
        PyList_SET_ITEM(values, count, value);
      } else if (PyList_Append(values, value) < 0) {
        Py_CLEAR(values);
      } else {
        Py_DECREF(value);
      }
      release_row(&rows[i]);
    }
  }
  if (values != NULL && count < expected && PyList_SetSlice(values, count, expected, NULL) < 0)
    Py_CLEAR(values);
  PyMem_RawFree(arena.bytes);
  PyMem_Free(rows);
  Py_DECREF(iterator);
  return values;
}

static char *convert_many_keywords[] = {"", "", "decimal_mark", "details", NULL};

PyDoc_STRVAR(
    convert_many_doc,
    "convert_many(field, texts, /, *, decimal_mark='.', details=False)\n"
    "--\n"
    "\n"
    "Each text of `texts` (a list or any iterable) converted as convert()\n"
    "does, as a list of (status, text) pairs, the two columns quarnel-convert\n"
    "adds to a table: status is 'ok', 'error', 'refused', 'cut' or 'invalid';\n"
    "text is the paired field's text, the error box's text, '' where the\n"
    "window converts nothing, for 'cut' what the window shows for the part the\n"
    "field keeps, and for 'invalid' why the row could not be read. With\n"
    "details=True, a list of quarnel.Details, as convert_details() gives.\n"
    "\n"
    "    >>> quarnel.convert_many(\"cel\", [\"1\", \"1000000\", \"-17.777778\"])\n"
    "    [('ok', '33.79999'), ('refused', ''), ('cut', '0.00014')]\n"
    "    >>> quarnel.convert_many(\"bar\", [\"1\", float(\"nan\")])[1]\n"
    "    ('invalid', \"row 1: a str is needed, not float (NaN, as an empty pandas cell reads; '' is an "
    "empty field)\")\n"
    "\n"
    "No item raises: a row that is no str (None, a float, NaN, bytes) or holds\n"
    "a lone surrogate is 'invalid', with its index (from 0) and why, and\n"
    "every other row is computed, a chunk of rows at a time without the GIL,\n"
    "so that other threads run meanwhile. ValueError for an unknown field or a\n"
    "decimal mark that cannot be one; TypeError for `texts` that are one str or\n"
    "no iterable.");

static PyObject *convert_many(PyObject *module, PyObject *args, PyObject *keywords) {
  PyObject *field, *iterable, *mark_value = NULL;
  Job job = {0};
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "UO|$Op:convert_many", convert_many_keywords, &field,
                                   &iterable, &mark_value, &job.details))
    return NULL;
  if ((job.field = field_of(field)) == NULL || mark_of(mark_value, &job.mark) < 0 || check_job(&job) < 0)
    return NULL;
  return run_batch(state_of(module), &job, iterable, "texts");
}

static char *interpolate_many_keywords[] = {"", "decimal_mark", "details", NULL};

PyDoc_STRVAR(interpolate_many_doc,
             "interpolate_many(rows, /, *, decimal_mark='.', details=False)\n"
             "--\n"
             "\n"
             "Each row of `rows` (an iterable of five texts each, in interpolate()'s\n"
             "order) interpolated as interpolate() does, as a list of (status, text)\n"
             "pairs: status 'ok', 'error' or 'invalid'; text the design stress, the\n"
             "error box's text, or why the row could not be read. With details=True, a\n"
             "list of quarnel.Details, as interpolate_details() gives, whose note says\n"
             "'extrapolated' for a design temperature outside the two points'.\n"
             "\n"
             "    >>> quarnel.interpolate_many([(\"20\", \"100\", \"100\", \"137.9\", \"50\")])\n"
             "    [('ok', '114.212497711182')]\n"
             "\n"
             "No row raises: a row that is not five texts, or holds a value that is no\n"
             "str or a lone surrogate, is 'invalid' with its index (from 0) and why,\n"
             "and every other row is computed, without the GIL. ValueError for a\n"
             "decimal mark that cannot be one; TypeError for `rows` that are no iterable.");

static PyObject *interpolate_many(PyObject *module, PyObject *args, PyObject *keywords) {
  PyObject *iterable, *mark_value = NULL;
  Job job = {0};
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|$Op:interpolate_many", interpolate_many_keywords,
                                   &iterable, &mark_value, &job.details))
    return NULL;
  if (mark_of(mark_value, &job.mark) < 0 || check_job(&job) < 0) return NULL;
  return run_batch(state_of(module), &job, iterable, "rows");
}

/* ---- The module ---- */

/* clang-format 14 and 19 lay out a braced macro body differently. */
/* clang-format off */
#define METHOD(name) {#name, (PyCFunction)(void (*)(void))name, METH_VARARGS | METH_KEYWORDS, name##_doc}
/* clang-format on */
static PyMethodDef methods[] = {
    METHOD(convert),      METHOD(interpolate),      METHOD(convert_details), METHOD(interpolate_details),
    METHOD(convert_many), METHOD(interpolate_many), {NULL, NULL, 0, NULL},
};

static int add_type(PyObject *module, const char *name, const char *doc, PyObject *base, PyObject **type) {
  *type = PyErr_NewExceptionWithDoc(name, doc, base, NULL);
  if (*type == NULL) return -1;
  return PyModule_AddObjectRef(module, strrchr(name, '.') + 1, *type);
}

static const char details_doc[] =
    "What a computation tells of itself, with the same names in every front end:\n"
    "status and result, quarnel-convert's two columns; computed, how the text\n"
    "computed ended ('ok', 'error', 'refused', 'invalid'); kept, what a unit\n"
    "field keeps of a cut text; reason, the error box's text, why nothing was\n"
    "converted, or why the text could not be read; note, 'extrapolated' for a\n"
    "design stress outside the two points' temperatures.";

/* Details, a collections.namedtuple of the module's own. */
static int add_details(PyObject *module, PyObject **type) {
  PyObject *collections = PyImport_ImportModule("collections");
  if (collections == NULL) return -1;
  *type = PyObject_CallMethod(collections, "namedtuple", "ss", "Details",
                              "status result computed kept reason note");
  Py_DECREF(collections);
  if (*type == NULL) return -1;
  PyObject *name = PyModule_GetNameObject(module);
  PyObject *doc = PyUnicode_FromString(details_doc);
  const int failed = name == NULL || doc == NULL || PyObject_SetAttrString(*type, "__module__", name) < 0 ||
                     PyObject_SetAttrString(*type, "__doc__", doc) < 0;
  Py_XDECREF(name);
  Py_XDECREF(doc);
  return failed ? -1 : PyModule_AddObjectRef(module, "Details", *type);
}

static int traverse(PyObject *module, visitproc visit, void *arg) {
  ModuleState *state = state_of(module);
  Py_VISIT(state->error);
  Py_VISIT(state->refused);
  Py_VISIT(state->cut_warning);
  Py_VISIT(state->extrapolation_warning);
  Py_VISIT(state->details);
  return 0;
}

static int clear(PyObject *module) {
  ModuleState *state = state_of(module);
  Py_CLEAR(state->error);
  Py_CLEAR(state->refused);
  Py_CLEAR(state->cut_warning);
  Py_CLEAR(state->extrapolation_warning);
  Py_CLEAR(state->details);
  for (int i = 0; i < WORDS; ++i) Py_CLEAR(state->words[i]);
  return 0;
}

static void free_module(void *module) { clear((PyObject *)module); }

static struct PyModuleDef definition = {
    PyModuleDef_HEAD_INIT, .m_name = "quarnel",    .m_doc = module_doc, .m_size = sizeof(ModuleState),
    .m_methods = methods,  .m_traverse = traverse, .m_clear = clear,    .m_free = free_module,
};

PyMODINIT_FUNC PyInit_quarnel(void) {
  /* A library of another major version may give other texts: it is
   * refused. One of the same major version keeps every function of the
   * earlier ones (the dynamic loader refuses one that lacks a function this
   * module calls). */
  if (atoi(quarnel_version()) != atoi(QUARNEL_VERSION)) {
    PyErr_Format(PyExc_ImportError,
                 "quarnel was built for libquarnel %s but loaded libquarnel %s, of another "
                 "major version",
                 QUARNEL_VERSION, quarnel_version());
    return NULL;
  }
  PyObject *module = PyModule_Create(&definition);
  if (module == NULL) return NULL;
  ModuleState *state = state_of(module);
  /* In the order of enum Word; the statuses' words named by the library. */
  const char *const words[WORDS] = {
      quarnel_status_word(QUARNEL_OK),
      quarnel_status_word(QUARNEL_ERROR),
      quarnel_status_word(QUARNEL_REFUSED),
      quarnel_status_word(QUARNEL_OK | QUARNEL_CUT),
      quarnel_status_word(QUARNEL_INVALID),
      quarnel_status_word(QUARNEL_NO_MEMORY),
      "extrapolated",
      "",
  };
  for (int i = 0; i < WORDS; ++i) {
    if ((state->words[i] = PyUnicode_InternFromString(words[i])) == NULL) goto failed;
  }
  if (add_type(module, "quarnel.Error",
               "The error box's text: a text that is not a number, or arithmetic that faults.", NULL,
               &state->error) < 0 ||
      add_type(module, "quarnel.Refused",
               "A text the window converts nothing for: empty, a lone sign, or out of range.",
               PyExc_ValueError, &state->refused) < 0 ||
      add_type(module, "quarnel.CutWarning",
               "A unit-field text longer than the field takes, read as the field keeps it.",
               PyExc_UserWarning, &state->cut_warning) < 0 ||
      add_type(module, "quarnel.ExtrapolationWarning",
               "A design temperature outside the two points' temperatures: the design stress is "
               "extrapolated.",
               PyExc_UserWarning, &state->extrapolation_warning) < 0 ||
      add_details(module, &state->details) < 0 ||
      PyModule_AddStringConstant(module, "__version__", QUARNEL_VERSION) < 0)
    goto failed;
  return module;
failed:
  Py_DECREF(module);
  return NULL;
}

/* The Python module quarnel: a thin binding over libquarnel (quarnel.h).
 * Texts in, texts out; every digit comes from the C library. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <quarnel.h>

/* Most results fit here; a longer one (an error that quotes a long text) is
 * asked for again into a buffer of its size. */
#define SHORT_RESULT 128
#define INTERPOLATION_TEXTS 5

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
    "    >>> quarnel.convert_many(\"psi\", [\"1\", \"\", \"x\"])\n"
    "    [('ok', '0.06894'), ('refused', ''), ('error', \"'x' is not a valid floating point value.\")]\n"
    "\n"
    "The unit fields are bar, psi, cel, far, nmm and ksi (or the window's names,\n"
    "Bar, CelBox, NewtonBox, ..., in any letter case); each converts into its\n"
    "paired field. Numbers are read and written with the decimal mark given\n"
    "(\".\" unless decimal_mark says otherwise), never with the locale's, so no\n"
    "machine's settings change a digit.\n"
    "\n"
    "A float is refused (TypeError): it has already lost the digits that were\n"
    "typed, and the window reads the typed text.");

typedef struct {
  PyObject *error;
  PyObject *refused;
  PyObject *cut_warning;
  PyObject *status_words[4]; /* "ok", "error", "refused", "cut" */
} ModuleState;

enum { WORD_OK, WORD_ERROR, WORD_REFUSED, WORD_CUT };

static ModuleState *state_of(PyObject *module) { return (ModuleState *)PyModule_GetState(module); }

/* The UTF-8 of a text argument; NULL with TypeError when it is no str. */
static const char *text_of(PyObject *value, const char *name, Py_ssize_t *length) {
  if (PyUnicode_Check(value)) return PyUnicode_AsUTF8AndSize(value, length);
  if (PyFloat_Check(value)) {
    PyErr_Format(PyExc_TypeError,
                 "%s must be a str, not float: a float has already lost the digits that were typed; "
                 "give the text as typed, for example '137.9'",
                 name);
  } else {
    PyErr_Format(PyExc_TypeError, "%s must be a str, not %.100s", name, Py_TYPE(value)->tp_name);
  }
  return NULL;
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

/* One call of the library, into a buffer large enough for its result. */
typedef struct {
  const char *field; /* NULL for the interpolation */
  const char *texts[INTERPOLATION_TEXTS];
  size_t lengths[INTERPOLATION_TEXTS];
  char mark;
} Call;

typedef struct {
  int status;
  char short_text[SHORT_RESULT];
  char *text; /* short_text, or a buffer of the result's size */
  size_t length;
} Result;

static int run_into(const Call *call, char *buffer, size_t size, size_t *length) {
  if (call->field != NULL)
    return quarnel_convert(call->field, call->texts[0], call->lengths[0], call->mark, buffer, size, length);
  return quarnel_interpolate(call->texts, call->lengths, call->mark, buffer, size, length);
}

static int run(const Call *call, Result *result) {
  result->text = result->short_text;
  result->status = run_into(call, result->short_text, SHORT_RESULT, &result->length);
  if (result->length < SHORT_RESULT) return 0;
  result->text = PyMem_Malloc(result->length + 1);
  if (result->text == NULL) {
    result->text = result->short_text;
    PyErr_NoMemory();
    return -1;
  }
  result->status = run_into(call, result->text, result->length + 1, &result->length);
  return 0;
}

static void release(Result *result) {
  if (result->text != result->short_text) PyMem_Free(result->text);
}

static PyObject *result_text(const Result *result) {
  return PyUnicode_DecodeUTF8(result->text, (Py_ssize_t)result->length, "replace");
}

/* A call that is wrong whatever its texts: an unknown field, a decimal mark
 * that cannot be one. */
static PyObject *raise_invalid(const Result *result) {
  if (result->status == QUARNEL_NO_MEMORY) return PyErr_NoMemory();
  PyObject *message = result_text(result);
  if (message != NULL) {
    PyErr_SetObject(PyExc_ValueError, message);
    Py_DECREF(message);
  }
  return NULL;
}

/* The CutWarning for a unit-field text longer than the field takes. */
static int warn_cut(ModuleState *state, const Call *call) {
  const size_t kept = quarnel_kept_length(call->texts[0], call->lengths[0]);
  PyObject *text = PyUnicode_DecodeUTF8(call->texts[0], (Py_ssize_t)call->lengths[0], "replace");
  PyObject *kept_text = PyUnicode_DecodeUTF8(call->texts[0], (Py_ssize_t)kept, "replace");
  int failed = -1;
  if (text != NULL && kept_text != NULL) {
    PyObject *message = PyUnicode_FromFormat(
        "%s: '%U' is longer than the %d characters the field takes; the window keeps '%U'", call->field, text,
        QUARNEL_FIELD_CHARACTERS, kept_text);
    if (message != NULL) {
      failed = PyErr_WarnEx(state->cut_warning, PyUnicode_AsUTF8(message), 1);
      Py_DECREF(message);
    }
  }
  Py_XDECREF(text);
  Py_XDECREF(kept_text);
  return failed;
}

/* The text of one call, or its exception: Error for the error box's text,
 * Refused for a text the window converts nothing for, CutWarning first for
 * a text longer than the field takes. */
static PyObject *text_or_raise(ModuleState *state, const Call *call) {
  Result result;
  if (run(call, &result) < 0) return NULL;
  PyObject *value = NULL;
  const int outcome = result.status & ~QUARNEL_CUT;
  if (outcome == QUARNEL_INVALID || outcome == QUARNEL_NO_MEMORY) {
    value = raise_invalid(&result);
  } else if ((result.status & QUARNEL_CUT) != 0 && warn_cut(state, call) < 0) {
    value = NULL;
  } else {
    value = result_text(&result);
    if (value != NULL && outcome != QUARNEL_OK) {
      PyErr_SetObject(outcome == QUARNEL_ERROR ? state->error : state->refused, value);
      Py_CLEAR(value);
    }
  }
  release(&result);
  return value;
}

static char *convert_keywords[] = {"", "", "decimal_mark", NULL};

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
             "quarnel.CutWarning. ValueError for an unknown field or a decimal mark that\n"
             "cannot be one; TypeError for a text that is not a str.");

static PyObject *convert(PyObject *module, PyObject *args, PyObject *keywords) {
  PyObject *field, *text, *mark_value = NULL;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "UO|$O:convert", convert_keywords, &field, &text,
                                   &mark_value))
    return NULL;
  Call call = {.field = field_of(field)};
  Py_ssize_t length;
  if (call.field == NULL || mark_of(mark_value, &call.mark) < 0) return NULL;
  if ((call.texts[0] = text_of(text, "text", &length)) == NULL) return NULL;
  call.lengths[0] = (size_t)length;
  return text_or_raise(state_of(module), &call);
}

static char *interpolate_keywords[] = {"", "", "", "", "", "decimal_mark", NULL};
static const char *const interpolation_names[INTERPOLATION_TEXTS] = {"low_temp", "low_stress", "up_temp",
                                                                     "up_stress", "design_temp"};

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
             "Raises quarnel.Error with the error box's text (\"Floating point division\n"
             "by zero.\" for equal temperatures); TypeError for a text that is not a str.");

static int interpolation_call(PyObject *const values[INTERPOLATION_TEXTS], Call *call) {
  call->field = NULL;
  for (int i = 0; i < INTERPOLATION_TEXTS; ++i) {
    Py_ssize_t length;
    if ((call->texts[i] = text_of(values[i], interpolation_names[i], &length)) == NULL) return -1;
    call->lengths[i] = (size_t)length;
  }
  return 0;
}

static PyObject *interpolate(PyObject *module, PyObject *args, PyObject *keywords) {
  PyObject *values[INTERPOLATION_TEXTS], *mark_value = NULL;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOOOO|$O:interpolate", interpolate_keywords, &values[0],
                                   &values[1], &values[2], &values[3], &values[4], &mark_value))
    return NULL;
  Call call;
  if (mark_of(mark_value, &call.mark) < 0 || interpolation_call(values, &call) < 0) return NULL;
  return text_or_raise(state_of(module), &call);
}

/* One row of a batch: quarnel-convert's two columns, the status word and
 * the text the window shows (empty where it converts nothing). NULL with
 * ValueError for a call that is wrong whatever its texts. */
static PyObject *row(ModuleState *state, const Call *call) {
  Result result;
  if (run(call, &result) < 0) return NULL;
  const int outcome = result.status & ~QUARNEL_CUT;
  PyObject *value = NULL;
  if (outcome == QUARNEL_INVALID || outcome == QUARNEL_NO_MEMORY) {
    value = raise_invalid(&result);
  } else {
    PyObject *word = state->status_words[(result.status & QUARNEL_CUT) != 0 ? WORD_CUT
                                         : outcome == QUARNEL_OK            ? WORD_OK
                                         : outcome == QUARNEL_ERROR         ? WORD_ERROR
                                                                            : WORD_REFUSED];
    if (outcome == QUARNEL_REFUSED) result.length = 0;
    PyObject *text = result_text(&result);
    if (text != NULL && (value = PyTuple_New(2)) != NULL) {
      Py_INCREF(word);
      PyTuple_SET_ITEM(value, 0, word);
      PyTuple_SET_ITEM(value, 1, text);
    } else {
      Py_XDECREF(text);
    }
  }
  release(&result);
  return value;
}

/* Puts a batch's row in its place; a row that failed drops the list. */
static void put_row(PyObject **rows, Py_ssize_t i, PyObject *converted) {
  if (converted == NULL) {
    Py_CLEAR(*rows);
  } else {
    PyList_SET_ITEM(*rows, i, converted);
  }
}

PyDoc_STRVAR(convert_many_doc,
             "convert_many(field, texts, /, *, decimal_mark='.')\n"
             "--\n"
             "\n"
             "Each text of `texts` (a list or any iterable of str) converted as\n"
             "convert() does, as a list of (status, text) pairs, the two columns\n"
             "quarnel-convert adds to a table: status is 'ok', 'error', 'refused' or\n"
             "'cut'; text is the paired field's text, the error box's text, '' where the\n"
             "window converts nothing, or for 'cut' what the window shows for the part\n"
             "the field keeps. No text raises; the call runs at the speed of the C code.\n"
             "\n"
             "    >>> quarnel.convert_many(\"cel\", [\"1\", \"1000000\", \"-17.777778\"])\n"
             "    [('ok', '33.79999'), ('refused', ''), ('cut', '0.00014')]\n"
             "\n"
             "ValueError for an unknown field or a decimal mark that cannot be one;\n"
             "TypeError for an item that is not a str.");

/* The items of an iterable, for a batch. */
static PyObject *items_of(PyObject *iterable, const char *what) {
  if (PyUnicode_Check(iterable)) {
    PyErr_Format(PyExc_TypeError, "%s must be an iterable of str, not one str", what);
    return NULL;
  }
  return PySequence_Fast(iterable, what);
}

static PyObject *convert_many(PyObject *module, PyObject *args, PyObject *keywords) {
  PyObject *field, *iterable, *mark_value = NULL;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "UO|$O:convert_many", convert_keywords, &field, &iterable,
                                   &mark_value))
    return NULL;
  Call call = {.field = field_of(field)};
  if (call.field == NULL || mark_of(mark_value, &call.mark) < 0) return NULL;
  PyObject *items = items_of(iterable, "texts");
  if (items == NULL) return NULL;
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
  PyObject **texts = PySequence_Fast_ITEMS(items);
  PyObject *rows = PyList_New(count);
  ModuleState *state = state_of(module);
  for (Py_ssize_t i = 0; rows != NULL && i < count; ++i) {
    Py_ssize_t length;
    PyObject *converted = NULL;
    if ((call.texts[0] = text_of(texts[i], "each text", &length)) != NULL) {
      call.lengths[0] = (size_t)length;
      converted = row(state, &call);
    }
    put_row(&rows, i, converted);
  }
  Py_DECREF(items);
  return rows;
}

static char *interpolate_many_keywords[] = {"", "decimal_mark", NULL};

PyDoc_STRVAR(interpolate_many_doc,
             "interpolate_many(rows, /, *, decimal_mark='.')\n"
             "--\n"
             "\n"
             "Each row of `rows` (an iterable of five str each, in interpolate()'s\n"
             "order) interpolated as interpolate() does, as a list of (status, text)\n"
             "pairs: status 'ok' or 'error', text the design stress or the error box's\n"
             "text. No row raises.\n"
             "\n"
             "    >>> quarnel.interpolate_many([(\"20\", \"100\", \"100\", \"137.9\", \"50\")])\n"
             "    [('ok', '114.212497711182')]\n"
             "\n"
             "TypeError for a row that is not five str.");

static PyObject *interpolate_many(PyObject *module, PyObject *args, PyObject *keywords) {
  PyObject *iterable, *mark_value = NULL;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|$O:interpolate_many", interpolate_many_keywords,
                                   &iterable, &mark_value))
    return NULL;
  Call call;
  if (mark_of(mark_value, &call.mark) < 0) return NULL;
  PyObject *items = items_of(iterable, "rows");
  if (items == NULL) return NULL;
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
  PyObject *rows = PyList_New(count);
  ModuleState *state = state_of(module);
  for (Py_ssize_t i = 0; rows != NULL && i < count; ++i) {
    PyObject *converted = NULL;
    PyObject *texts = items_of(PySequence_Fast_GET_ITEM(items, i), "each row");
    if (texts != NULL && PySequence_Fast_GET_SIZE(texts) != INTERPOLATION_TEXTS) {
      PyErr_Format(PyExc_TypeError, "each row must hold 5 texts, not %zd", PySequence_Fast_GET_SIZE(texts));
    } else if (texts != NULL && interpolation_call(PySequence_Fast_ITEMS(texts), &call) == 0) {
      converted = row(state, &call);
    }
    Py_XDECREF(texts);
    put_row(&rows, i, converted);
  }
  Py_DECREF(items);
  return rows;
}

static PyMethodDef methods[] = {
    {"convert", (PyCFunction)(void (*)(void))convert, METH_VARARGS | METH_KEYWORDS, convert_doc},
    {"interpolate", (PyCFunction)(void (*)(void))interpolate, METH_VARARGS | METH_KEYWORDS, interpolate_doc},
    {"convert_many", (PyCFunction)(void (*)(void))convert_many, METH_VARARGS | METH_KEYWORDS,
     convert_many_doc},
    {"interpolate_many", (PyCFunction)(void (*)(void))interpolate_many, METH_VARARGS | METH_KEYWORDS,
     interpolate_many_doc},
    {NULL, NULL, 0, NULL},
};

static int add_type(PyObject *module, const char *name, const char *doc, PyObject *base, PyObject **type) {
  *type = PyErr_NewExceptionWithDoc(name, doc, base, NULL);
  if (*type == NULL) return -1;
  return PyModule_AddObjectRef(module, strrchr(name, '.') + 1, *type);
}

static int traverse(PyObject *module, visitproc visit, void *arg) {
  ModuleState *state = state_of(module);
  Py_VISIT(state->error);
  Py_VISIT(state->refused);
  Py_VISIT(state->cut_warning);
  return 0;
}

static int clear(PyObject *module) {
  ModuleState *state = state_of(module);
  Py_CLEAR(state->error);
  Py_CLEAR(state->refused);
  Py_CLEAR(state->cut_warning);
  for (int i = 0; i < 4; ++i) Py_CLEAR(state->status_words[i]);
  return 0;
}

static void free_module(void *module) { clear((PyObject *)module); }

static struct PyModuleDef definition = {
    PyModuleDef_HEAD_INIT, .m_name = "quarnel",    .m_doc = module_doc, .m_size = sizeof(ModuleState),
    .m_methods = methods,  .m_traverse = traverse, .m_clear = clear,    .m_free = free_module,
};

PyMODINIT_FUNC PyInit_quarnel(void) {
  /* A library older or newer than the one this module was built for may
   * give other texts: it is refused. */
  if (strcmp(quarnel_version(), QUARNEL_VERSION) != 0) {
    PyErr_Format(PyExc_ImportError, "quarnel was built for libquarnel %s but loaded libquarnel %s",
                 QUARNEL_VERSION, quarnel_version());
    return NULL;
  }
  PyObject *module = PyModule_Create(&definition);
  if (module == NULL) return NULL;
  ModuleState *state = state_of(module);
  /* In the order of the WORD_ indices, named by the library itself. */
  const int statuses[4] = {QUARNEL_OK, QUARNEL_ERROR, QUARNEL_REFUSED, QUARNEL_OK | QUARNEL_CUT};
  for (int i = 0; i < 4; ++i) {
    if ((state->status_words[i] = PyUnicode_InternFromString(quarnel_status_word(statuses[i]))) == NULL)
      goto failed;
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
      PyModule_AddStringConstant(module, "__version__", QUARNEL_VERSION) < 0)
    goto failed;
  return module;
failed:
  Py_DECREF(module);
  return NULL;
}

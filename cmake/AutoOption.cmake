# The parts that need a package beyond the build's own (the tests, the
# benchmarks, the Python module, the Calc extension, the web page) have an
# option of three values:
#   AUTO  the default: built when what the part needs is found, and left out
#         with a message naming the Debian package when it is not;
#   ON    asked for: the configure run stops when the part cannot be built;
#   OFF   not built.
# The cache keeps what the user gave, so a second configure run in the same
# build folder decides as the first did.

# quarnel_auto_option(<option> <help>)
# Declares <option> and sets it, for this configure run, to ON or OFF;
# <option>_ASKED is true when it was asked for with ON.
macro(quarnel_auto_option option help)
  set(${option} AUTO CACHE STRING "${help}: AUTO (when found), ON or OFF")
  set_property(CACHE ${option} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "$CACHE{${option}}" _quarnel_value)
  if(_quarnel_value STREQUAL "AUTO")
    set(${option} ON)
    set(${option}_ASKED FALSE)
  elseif(_quarnel_value MATCHES "^(ON|YES|TRUE|Y|1)$")
    set(${option} ON)
    set(${option}_ASKED TRUE)
  elseif(_quarnel_value MATCHES "^(OFF|NO|FALSE|N|0)$")
    set(${option} OFF)
    set(${option}_ASKED FALSE)
  else()
    message(FATAL_ERROR "${option} is '$CACHE{${option}}': give AUTO, ON or OFF")
  endif()
endmacro()

# quarnel_leave_out(<option> <reason> <what> [<Debian package>])
# Stops the configure run when <option> was asked for, and otherwise turns it
# off for this run with the message "<reason>, <what> not built".
macro(quarnel_leave_out option reason what)
  set(_quarnel_hint "")
  if(${ARGC} GREATER 3)
    set(_quarnel_hint " (Debian: ${ARGV3})")
  endif()
  if(${option}_ASKED)
    message(FATAL_ERROR "Quarnel: ${option} is ON, and ${reason}${_quarnel_hint}")
  endif()
  message(STATUS "Quarnel: ${reason}, ${what} not built${_quarnel_hint}")
  set(${option} OFF)
endmacro()

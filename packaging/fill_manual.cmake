# The manual page as installed: doc/circulus.1 with this build's version and date, and the
# synopsis written from the option table in place of its @CIRCULUS_SYNOPSIS@ line, and the
# headless step limit in place of @CIRCULUS_STEP_LIMIT@.
# cmake -DPAGE=doc/circulus.1 -DOUT=FILE -DVERSION_FILE=FILE -DSYNOPSIS_TOOL=PROGRAM -P fill_manual.cmake
file(STRINGS ${VERSION_FILE} fields)
list(GET fields 0 CIRCULUS_VERSION)
list(GET fields 1 CIRCULUS_DATE)
execute_process(COMMAND ${SYNOPSIS_TOOL} OUTPUT_VARIABLE CIRCULUS_SYNOPSIS RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT CIRCULUS_SYNOPSIS)
  message(FATAL_ERROR "${SYNOPSIS_TOOL} wrote no synopsis")
endif()
string(REGEX REPLACE "\n$" "" CIRCULUS_SYNOPSIS "${CIRCULUS_SYNOPSIS}")
execute_process(COMMAND ${SYNOPSIS_TOOL} --step-limit OUTPUT_VARIABLE CIRCULUS_STEP_LIMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT CIRCULUS_STEP_LIMIT)
  message(FATAL_ERROR "${SYNOPSIS_TOOL} gave no step limit")
endif()
configure_file(${PAGE} ${OUT} @ONLY)

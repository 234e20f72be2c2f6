# The English translation is complete: lupdate, run over the sources into a copy of the .ts
# file, finds no new text, removes none, and leaves no entry unfinished.
# -DLUPDATE=... -DTS_FILE=... -DSOURCE_LIST=<file naming one source per line> -DWORK_DIR=...
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/velquin_en.ts)
configure_file(${TS_FILE} ${copy} COPYONLY)
execute_process(COMMAND ${LUPDATE} -locations none -no-obsolete @${SOURCE_LIST} -ts ${copy}
  OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
message(STATUS "${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed with status ${status}")
endif()
if(NOT report MATCHES "\\(0 new and [0-9]+ already existing\\)")
  message(FATAL_ERROR "texts without an English form: run the target update_translations and translate them")
endif()
if(report MATCHES "Removed [0-9]+ obsolete")
  message(FATAL_ERROR "translations of texts that are gone: run the target update_translations")
endif()
file(READ ${copy} updated)
string(REGEX MATCHALL "type=\"unfinished\"" unfinished "${updated}")
list(LENGTH unfinished count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} unfinished translations in ${TS_FILE}")
endif()

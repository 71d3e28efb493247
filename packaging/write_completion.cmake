# Writes one shell's completion script as the program prints it:
#   cmake -DPROGRAM=... -DCOMPLETION_SHELL=bash|zsh|fish -DOUTPUT=... -P write_completion.cmake
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${PROGRAM} --completion ${COMPLETION_SHELL}
                OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} --completion ${COMPLETION_SHELL} failed: ${status}")
endif()

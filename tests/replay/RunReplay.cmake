# Replays SCRIPT in a fresh working folder WORK and compares its frames with the digest file beside it
# (NAME.digest); NAME.rank, when there is one, is the ranking file the game starts with. The folder
# gets the pictures and effect sounds of DATA; the tune is left out: the digest does not depend on it
# and its synthesis slows the replay down.
#   cmake -DREPLAY=program -DSCRIPT=NAME.script -DWORK=folder -DDATA=folder [-DHINT=text]
#         [-DLAUNCHER=wine] [-DOUT=file] [-DBREAK_AT=frame] -P RunReplay.cmake
# OUT writes the digest instead of comparing. BREAK_AT compares with a copy of the digest whose line
# for that frame is changed, and passes only when the replay names exactly that frame.
string(REGEX REPLACE "\\.script$" "" base "${SCRIPT}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(EXISTS "${base}.rank")
  configure_file("${base}.rank" "${WORK}/rank_data.dat" COPYONLY)
endif()
file(GLOB data "${DATA}/*.dds" "${DATA}/*.wav")
foreach(file ${data})
  get_filename_component(name "${file}" NAME)
  file(CREATE_LINK "${file}" "${WORK}/${name}" SYMBOLIC)
endforeach()

if(DEFINED OUT)
  execute_process(COMMAND ${LAUNCHER} "${REPLAY}" "${SCRIPT}" --ranking "${WORK}" --out "${OUT}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "replay of ${SCRIPT} failed (${result})")
  endif()
  return()
endif()

if(DEFINED BREAK_AT)
  file(STRINGS "${base}.digest" lines)
  set(broken "")
  foreach(line ${lines})
    if(line MATCHES "^${BREAK_AT} ")
      set(line "${line} changed")
    endif()
    string(APPEND broken "${line}\n")
  endforeach()
  file(WRITE "${WORK}/broken.digest" "${broken}")
  execute_process(COMMAND ${LAUNCHER} "${REPLAY}" "${SCRIPT}" --ranking "${WORK}" --expect "${WORK}/broken.digest"
    RESULT_VARIABLE result ERROR_VARIABLE report)
  message("${report}")
  if(NOT result EQUAL 1 OR NOT report MATCHES "differs from [^\n]* at frame ${BREAK_AT}\n")
    message(FATAL_ERROR "the replay did not name frame ${BREAK_AT} as the first that differs (${result})")
  endif()
  return()
endif()

execute_process(COMMAND ${LAUNCHER} "${REPLAY}" "${SCRIPT}" --ranking "${WORK}" --expect "${base}.digest" --hint "${HINT}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "replay of ${SCRIPT} does not match ${base}.digest (${result})")
endif()

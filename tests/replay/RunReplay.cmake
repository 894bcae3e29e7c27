# Replays SCRIPT in a fresh working folder WORK and compares its frames with the digest file beside it
# (NAME.digest); NAME.rank, when there is one, is the ranking file the game starts with, and
# NAME.rank-after, when there is one, the ranking file it must leave (line ends aside). The folder
# holds no pictures or sounds unless DATA names a folder to take them from: what the game does does
# not depend on them, and without them a frame costs a fraction of the time.
#   cmake -DREPLAY=program -DSCRIPT=NAME.script -DWORK=folder [-DDATA=folder] [-DHINT=text]
#         [-DLAUNCHER=wine] [-DOUT=file] [-DBREAK_AT=frame] [-DAIM_FRAMES=n] -P RunReplay.cmake
# OUT writes the digest instead of comparing. BREAK_AT compares with a copy of the digest whose line
# for that frame is changed, and passes only when the replay names exactly that frame. AIM_FRAMES
# plays that many frames with the aiming player and records its input, then replays the recorded
# script alone: it must catch turtles and give the same frames.
string(REGEX REPLACE "\\.script$" "" base "${SCRIPT}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(EXISTS "${base}.rank")
  configure_file("${base}.rank" "${WORK}/rank_data.dat" COPYONLY)
endif()
if(DEFINED DATA)
  file(GLOB data "${DATA}/*.dds" "${DATA}/*.wav" "${DATA}/*.mid")
  foreach(file ${data})
    get_filename_component(name "${file}" NAME)
    file(CREATE_LINK "${file}" "${WORK}/${name}" SYMBOLIC)
  endforeach()
endif()

# The replay's report is its standard output; what the game and the layer say on the error stream
# (pictures it does not find, the sanitizers' summaries) is shown only when the replay itself failed.
function(replay)
  execute_process(COMMAND ${LAUNCHER} "${REPLAY}" "${SCRIPT}" --ranking "${WORK}" ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE errors)
  if(NOT result STREQUAL "0" AND NOT result STREQUAL "1")
    message("${errors}")
  endif()
  message("${report}")
  set(result "${result}" PARENT_SCOPE)
  set(report "${report}" PARENT_SCOPE)
endfunction()

# The replay with ARGN, which must pass; otherwise the run fails with the message failure.
function(replay_passes failure)
  replay(${ARGN})
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${failure} (${result})")
  endif()
endfunction()

if(DEFINED OUT)
  replay_passes("replay of ${SCRIPT} failed" --out "${OUT}")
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
  replay(--expect "${WORK}/broken.digest")
  if(NOT result STREQUAL "1" OR NOT report MATCHES "differs from [^\n]* at frame ${BREAK_AT}\n")
    message(FATAL_ERROR "the replay did not name frame ${BREAK_AT} as the first that differs (${result})")
  endif()
  return()
endif()

if(DEFINED AIM_FRAMES)
  replay_passes("the aimed replay of ${SCRIPT} failed"
    --aim --frames ${AIM_FRAMES} --record "${WORK}/aimed.script" --out "${WORK}/aimed.digest")
  file(STRINGS "${WORK}/aimed.digest" last REGEX "^${AIM_FRAMES} ")
  if(NOT last MATCHES "^[0-9]+ s[0-9]+ p[01] c([0-9]+) " OR CMAKE_MATCH_1 EQUAL 0)
    message(FATAL_ERROR "the aiming player caught no turtle in ${AIM_FRAMES} frames: ${last}")
  endif()
  set(SCRIPT "${WORK}/aimed.script")
  replay_passes("the recorded input of the aimed replay plays differently" --expect "${WORK}/aimed.digest")
  return()
endif()

set(hint "")
if(NOT "${HINT}" STREQUAL "")
  set(hint --hint "${HINT}")
endif()
replay_passes("replay of ${SCRIPT} does not match ${base}.digest" --expect "${base}.digest" ${hint})
if(EXISTS "${base}.rank-after")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol "${base}.rank-after" "${WORK}/rank_data.dat"
    RESULT_VARIABLE differs)
  if(NOT differs STREQUAL "0")
    file(READ "${WORK}/rank_data.dat" left)
    message(FATAL_ERROR "the replay of ${SCRIPT} left a ranking file other than ${base}.rank-after:\n${left}")
  endif()
endif()

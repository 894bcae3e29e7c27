# The game on our own platform layer.
foreach(config debug release)
  if(config STREQUAL "debug")
    set(suffix d)
  else()
    set(suffix r)
  endif()
  add_library(zorvane_game_${suffix} STATIC ${ZV_GAME_SOURCES})
  target_include_directories(zorvane_game_${suffix} PUBLIC ${CMAKE_SOURCE_DIR}/sources)
  target_link_libraries(zorvane_game_${suffix} PUBLIC zvplatform)
  zv_configure(zorvane_game_${suffix} ${config})

  add_executable(zorvane_${suffix} ${ZV_WINMAIN})
  zv_configure(zorvane_${suffix} ${config})
  target_link_libraries(zorvane_${suffix} PRIVATE zorvane_game_${suffix} zvplatform_main)
endforeach()

# The programs go to the working folder, beside the made pictures and sounds.
add_custom_target(rundir ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_RUN_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zorvane_d> $<TARGET_FILE:zorvane_r> ${ZV_RUN_DIR}
  DEPENDS zorvane_d zorvane_r)
if(TARGET zv_data)
  add_dependencies(rundir zv_data)
endif()

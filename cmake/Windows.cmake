# The Windows programs, from the same game sources against MinGW-w64's own headers and libraries.
enable_language(RC)
set(ZV_WIN_LIBS d3dx9 d3d9 dinput8 dxguid dxerr9 ole32 winmm gdi32 user32 kernel32)
set(ZV_RESOURCES ${CMAKE_SOURCE_DIR}/resources/zorvane.rc)
# Our DXTraceA in place of MinGW-w64's, which crashes in its formatting (see the file).
set(ZV_WIN_DXTRACE ${CMAKE_SOURCE_DIR}/platform/dxerr9/win32/DXTraceA.cpp)
foreach(config debug release)
  if(config STREQUAL "debug")
    set(suffix d)
  else()
    set(suffix r)
  endif()
  add_executable(zorvane_${suffix} WIN32 ${ZV_GAME_SOURCES} ${ZV_WINMAIN} ${ZV_WIN_DXTRACE} ${ZV_RESOURCES})
  target_include_directories(zorvane_${suffix} PRIVATE ${CMAKE_SOURCE_DIR}/sources ${CMAKE_SOURCE_DIR}/resources)
  zv_configure(zorvane_${suffix} ${config})
  target_link_libraries(zorvane_${suffix} PRIVATE ${ZV_WIN_LIBS})
  target_link_options(zorvane_${suffix} PRIVATE -static -mwindows)
endforeach()

# The replay program, from the same game sources.
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/replay ${CMAKE_BINARY_DIR}/replay)

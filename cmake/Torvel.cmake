# torvel_harden(TARGET)
# Builds a target that ships (a layer, a program) with the hardening of
# TORVEL_HARDEN_COMPILE; a program is linked with TORVEL_HARDEN_LINK too.
function(torvel_harden target)
  target_compile_options(${target} PRIVATE ${TORVEL_HARDEN_COMPILE})
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL EXECUTABLE)
    target_link_options(${target} PRIVATE ${TORVEL_HARDEN_LINK})
  endif()
endfunction()

# torvel_layer(NAME DEPS...)
# One static library per source folder, built from every *.cpp in it (not in
# subfolders). A folder without sources yet becomes an interface library, so
# the layers above can link it already. Headers are included as
# "folder/file.h" from the repository root.
function(torvel_layer name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_src)
    add_library(${name} STATIC ${_src})
    torvel_harden(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# torvel_tests(LIBS...)
# Every *_test.cpp in the calling folder becomes its own GoogleTest program
# named after the file, so one broken test file never stops another from
# building. Tests that make a QApplication link torvel_qt_test_main instead of
# GTest::gtest_main (it sets QT_QPA_PLATFORM=offscreen when unset).
function(torvel_tests)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    add_executable(${_n} ${_t})
    target_link_libraries(${_n} PRIVATE ${ARGN})
    target_compile_definitions(${_n} PRIVATE TORVEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${_n} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

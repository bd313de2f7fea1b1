# Build rules shared by every folder.
#
# A folder holds its logic as <name>.cpp/.h pairs directly in the folder (plain C++, no widgets)
# and its windows and dialogs in a ui/ subfolder. kestrum_folder() turns them into two static
# libraries: <name> and, when ui/ has sources, <name>_ui. A main.cpp in the folder is never part
# of the library; the folder's own CMakeLists.txt builds it into a program.
#
#   kestrum_folder(<name> [DEPENDS <targets>...] [UI_DEPENDS <targets>...])

# GCC 12 takes std::string's own concatenation with a literal ("#" + text) for overlapping
# copies once it optimises (-Wrestrict, GCC bug 105651, mended in GCC 13); the copies cannot
# overlap, and AddressSanitizer checks real overlaps when the tests run.
function(kestrum_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${KESTRUM_WERROR}>:-Werror>
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endfunction()

# Qt's moc runs again when a target's files come or go. CMake's Ninja rule for moc only follows
# the files it read last time, so a new header with a Q_OBJECT class in a build folder that
# already exists would never be moc'ed and the link would fail. The target gets one more source,
# the list of its files as comments, rewritten only when the list changes: moc's step reads it
# like every source, so a changed list makes that step run again and find the new headers.
function(kestrum_moc_follows_files target)
  get_target_property(sources ${target} SOURCES)
  file(GLOB headers CONFIGURE_DEPENDS ${ARGN})
  set(content "// The files of ${target}, for moc's step to follow (made by CMake).\n")
  foreach(file IN LISTS sources headers)
    string(APPEND content "// ${file}\n")
  endforeach()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.cpp)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${content}")
  target_sources(${target} PRIVATE ${list_file})
endfunction()

function(kestrum_folder name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  file(GLOB logic_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER logic_sources EXCLUDE REGEX "/main\\.cpp$")
  if(logic_sources)
    add_library(${name} STATIC ${logic_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Threads::Threads)
    kestrum_warnings(${name})
  else()
    # Headers only so far: still a target others can link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} Threads::Threads)
  endif()

  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  if(ui_sources)
    add_library(${name}_ui STATIC ${ui_sources})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON)
    kestrum_moc_follows_files(${name}_ui ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    target_include_directories(${name}_ui PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name}_ui PUBLIC ${name} ${ARG_UI_DEPENDS} Qt6::Widgets)
    kestrum_warnings(${name}_ui)
  endif()
endfunction()

# One GoogleTest executable per tests/<folder>: every .cpp in it, linked with the folder's
# libraries, the shared test support and whatever else is named.
#
#   kestrum_tests(<folder> [LIBS <targets>...])
function(kestrum_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  kestrum_moc_follows_files(${target} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(libs)
  if(TARGET ${folder})
    list(APPEND libs ${folder})
  endif()
  if(TARGET ${folder}_ui)
    list(APPEND libs ${folder}_ui)
  endif()
  target_link_libraries(${target} PRIVATE ${libs} ${ARG_LIBS} test_support GTest::gtest GTest::gmock Qt6::Test)
  kestrum_warnings(${target})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Project-wide compile settings, applied to our own targets only.
add_library(qv_options INTERFACE)
target_compile_options(qv_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(QV_SANITIZE)
  target_compile_options(qv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(qv_options INTERFACE -fsanitize=address,undefined)
endif()

# qv_library(<name> <folder> [DEPS <targets>...] [PUBLIC_HEADERS <files>...]
#            [TESTED_ELSEWHERE <where>])
# One static library of every .cpp under <folder> (relative to the source
# root). Headers are included by their path below the layer root: a library
# in platform/foundation as "foundation/X.h", one in src/kit as "kit/X.h",
# one in src/trade/framework as "trade/framework/X.h". A folder without
# sources yet gives an empty interface library, so dependants link while a
# layer is still being written.
#
# DEPS is also the layering: a library's files may include only headers of
# the libraries it reaches through DEPS (and its own). PUBLIC_HEADERS, for a
# screen folder, names the headers its neighbours may include; without it
# every header is open to dependants. See qv_check_layers below.
#
# A folder with code has a test program (qv_test on the same folder below
# tests/, "src/" left out); configuring fails without one. TESTED_ELSEWHERE
# names where a library that cannot have one is tested instead.
function(qv_library name folder)
  cmake_parse_arguments(ARG "" "TESTED_ELSEWHERE" "DEPS;PUBLIC_HEADERS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  string(REGEX MATCH "^[^/]+" layer_root ${folder})
  set(include_root ${PROJECT_SOURCE_DIR}/${layer_root})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE qv_options)
    if(NOT ARG_TESTED_ELSEWHERE)
      set_property(GLOBAL APPEND PROPERTY QV_FOLDERS_WITH_CODE ${folder})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_LAYERS ${name})
  set_property(GLOBAL PROPERTY QV_LAYER_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY QV_LAYER_DEPS_${name} ${ARG_DEPS})
  set_property(GLOBAL PROPERTY QV_LAYER_PUBLIC_${name} ${ARG_PUBLIC_HEADERS})
endfunction()

# The layering as a build rule. When configuration ends, every library (and
# the app) gets a step, run before its compilation, that reads the #include
# lines of its folder and fails the build on one that names a library outside
# its DEPS closure ("kit/..." in a quote file is fine, "market/..." in a shell
# file is not), a neighbour's header that is not in its PUBLIC_HEADERS, the
# test server, or a path that climbs out with "../". The rule is the DEPS
# lists of src/CMakeLists.txt and platform/CMakeLists.txt: to let one folder
# use another, add the dependency there, where a reviewer sees it.
function(qv_layer_closure name out)
  get_property(done GLOBAL PROPERTY QV_LAYER_CLOSURE_${name} SET)
  if(NOT done)
    get_property(layers GLOBAL PROPERTY QV_LAYERS)
    get_property(deps GLOBAL PROPERTY QV_LAYER_DEPS_${name})
    set(closure ${name})
    foreach(dep ${deps})
      if(dep IN_LIST layers)
        qv_layer_closure(${dep} dep_closure)
        list(APPEND closure ${dep_closure})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES closure)
    set_property(GLOBAL PROPERTY QV_LAYER_CLOSURE_${name} ${closure})
  endif()
  get_property(closure GLOBAL PROPERTY QV_LAYER_CLOSURE_${name})
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# The include prefix of a library: its folder below the layer root.
function(qv_layer_prefix name out)
  get_property(folder GLOBAL PROPERTY QV_LAYER_FOLDER_${name})
  string(FIND ${folder} "/" slash)
  math(EXPR start "${slash} + 1")
  string(SUBSTRING ${folder} ${start} -1 prefix)
  set(${out} ${prefix} PARENT_SCOPE)
endfunction()

# One check step for <target>, whose files live in <folder> and which may use
# the libraries <allowed>. EXEMPT: it may include any header of them (the app
# wires every screen).
function(qv_layer_check target folder)
  cmake_parse_arguments(ARG "EXEMPT" "" "ALLOWED" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
       ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(NOT files)
    return()
  endif()
  get_property(layers GLOBAL PROPERTY QV_LAYERS)
  # Rules as "prefix=state" entries: "open" (any header), a "|"-joined list
  # of public headers, "closed", or "server" (the test server's own).
  set(rules "firmsim=server")
  foreach(layer ${layers})
    qv_layer_prefix(${layer} prefix)
    get_property(public GLOBAL PROPERTY QV_LAYER_PUBLIC_${layer})
    if(NOT layer IN_LIST ARG_ALLOWED)
      list(APPEND rules "${prefix}=closed")
    elseif(public AND NOT ARG_EXEMPT AND NOT layer STREQUAL target)
      string(REPLACE ";" "|" public "${public}")
      list(APPEND rules "${prefix}=${public}")
    else()
      list(APPEND rules "${prefix}=open")
    endif()
  endforeach()
  string(REPLACE ";" "," rules "${rules}")
  set(stamp ${CMAKE_BINARY_DIR}/layers/${target}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder} -DTARGET=${target}
            -DRULES=${rules} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the includes of ${folder}" VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()

function(qv_check_layers)
  get_property(layers GLOBAL PROPERTY QV_LAYERS)
  foreach(layer ${layers})
    get_property(folder GLOBAL PROPERTY QV_LAYER_FOLDER_${layer})
    qv_layer_closure(${layer} allowed)
    qv_layer_check(${layer} ${folder} ALLOWED ${allowed})
  endforeach()
  if(TARGET quorvel)
    get_target_property(links quorvel LINK_LIBRARIES)
    set(allowed)
    foreach(link ${links})
      if(link IN_LIST layers)
        qv_layer_closure(${link} closure)
        list(APPEND allowed ${closure})
      endif()
    endforeach()
    qv_layer_check(quorvel app EXEMPT ALLOWED ${allowed})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qv_check_layers)

# qv_test(<name> <folder> DEPS <targets>...)
# One GoogleTest executable of every .cpp under tests/<folder>, registered
# with ctest as one test per suite, "<name>/<Suite>" (see AddTestSuites.cmake).
function(qv_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    message(SEND_ERROR "qv_test(${name} ${folder}): tests/${folder} holds no .cpp files; "
                       "write its tests or remove the line.")
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_TESTED_FOLDERS ${folder})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_testsupport qv_options)
  # Test files are compiled a few at a time in one unit (QV_UNITY_TESTS): the
  # headers they share are read once per batch, not once per file. Names in a
  # test file's anonymous namespace therefore must not repeat another test
  # file's of the same program (tests/CMakeLists.txt lists the files compiled
  # on their own). A fixture in an anonymous namespace is then in an included
  # file, which GCC warns about; the warning says nothing here.
  if(QV_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()

  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
       "include([==[${PROJECT_SOURCE_DIR}/cmake/AddTestSuites.cmake]==])
qv_add_test_suites([==[${name}]==] [==[$<TARGET_FILE:${name}>]==]
                   [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==] [==[${PROJECT_SOURCE_DIR}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Every library folder with code has its test program (run when
# configuration ends, after tests/CMakeLists.txt declared them).
function(qv_check_tested)
  get_property(folders GLOBAL PROPERTY QV_FOLDERS_WITH_CODE)
  get_property(tested GLOBAL PROPERTY QV_TESTED_FOLDERS)
  foreach(folder ${folders})
    string(REGEX REPLACE "^src/" "" test_folder ${folder})
    if(NOT test_folder IN_LIST tested)
      message(SEND_ERROR "${folder} has code but no test program: add tests under tests/${test_folder} "
                         "and a qv_test line for them in tests/CMakeLists.txt.")
    endif()
  endforeach()
endfunction()
if(QV_TESTS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qv_check_tested)
endif()

# qv_bench(<name> <folder> DEPS <targets>...)
# One Google Benchmark executable of every .cpp under bench/<folder>, with
# the main of bench/support (a run that ends in an error fails the program).
# Where the tests are built too, the program is also a test, "bench/<name>"
# with the label bench: every benchmark once, for the shortest time, which
# fails when one ends in an error ("ERROR OCCURRED") or the program does not
# exit 0 (a crash on its way out included). It checks that the benchmarks
# still run, not what they measure: the figures come from the release preset.
function(qv_bench name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${folder}/*.cpp)
  if(NOT sources)
    message(SEND_ERROR "qv_bench(${name} ${folder}): bench/${folder} holds no .cpp files.")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_benchmain qv_options)
  if(QV_TESTS)
    add_test(NAME bench/${name} COMMAND ${name} --benchmark_min_time=0.001)
    # A benchmark measures against a prompt test server: the slow-server
    # settings of a test run do not reach it.
    set_tests_properties(bench/${name} PROPERTIES LABELS bench FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
                         ENVIRONMENT_MODIFICATION
                         "QV_FIRMSIM_REPLY_DELAY_MS=unset:;QV_FIRMSIM_READ_STALL_MS=unset:")
  endif()
endfunction()

if(FUZZ)
  # Undefined behaviour found while fuzzing fails the run, as in the tests.
  target_compile_options(qv_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(qv_options INTERFACE -fsanitize=address,undefined)
endif()

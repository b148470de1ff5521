# The browser build, included from the top CMakeLists when CIRCULUS_WEB is on: the page (HTML,
# script, WebAssembly, the picture file, the lessons) and the same page as one file that opens
# from disk. Everything comes from the tool chain as installed; nothing is downloaded.

circulus_library(circulus_web frontends/web)

set(web_source ${CMAKE_SOURCE_DIR}/frontends/web)
file(GLOB web_lessons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.keys)

# The page's list of the shipped lessons, each with its title (the first line's comment).
set(web_lesson_list ${CMAKE_BINARY_DIR}/lesson_list.js)
set(lesson_entries)
foreach(lesson ${web_lessons})
  get_filename_component(lesson_name ${lesson} NAME_WE)
  file(STRINGS ${lesson} lesson_first LIMIT_COUNT 1)
  string(REGEX REPLACE "^#[ \t]*" "" lesson_title "${lesson_first}")
  string(STRIP "${lesson_title}" lesson_title)
  if(lesson_title STREQUAL "" OR NOT lesson_first MATCHES "^#")
    set(lesson_title ${lesson_name})
  endif()
  string(REPLACE "\\" "\\\\" lesson_title "${lesson_title}")
  string(REPLACE "\"" "\\\"" lesson_title "${lesson_title}")
  list(APPEND lesson_entries "  { name: \"${lesson_name}\", title: \"${lesson_title}\" }")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lesson})
endforeach()
list(JOIN lesson_entries ",\n" lesson_entries)
file(CONFIGURE OUTPUT ${web_lesson_list} CONTENT "var circulusLessons = [\n${lesson_entries}\n];\n" @ONLY)

# The live chart's drawing library, as npm installed it from scripts/web_site's lock file into
# CIRCULUS_SITE_TOOLS (scripts/build_web.sh does); without it the page shows no chart.
set(web_pre_js "SHELL:--pre-js ${web_lesson_list}")
set(web_page_files ${web_source}/circulus_shell.html ${web_lesson_list})
if(CIRCULUS_SITE_TOOLS)
  set(web_chart_library ${CMAKE_BINARY_DIR}/chart_library.js)
  set(uplot_dist ${CIRCULUS_SITE_TOOLS}/node_modules/uplot/dist)
  add_custom_command(OUTPUT ${web_chart_library}
    COMMAND node ${CMAKE_SOURCE_DIR}/scripts/web_site/bundle_chart.mjs ${CIRCULUS_SITE_TOOLS} ${web_chart_library}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web_site/bundle_chart.mjs ${uplot_dist}/uPlot.iife.min.js ${uplot_dist}/uPlot.min.css)
  add_custom_target(circulus_chart_library DEPENDS ${web_chart_library})
  # (Outside the optimiser of this emscripten, which cannot read its newer syntax.)
  list(APPEND web_pre_js "SHELL:--extern-pre-js ${web_chart_library}")
  list(APPEND web_page_files ${web_chart_library})
endif()
set(web_scripts key_translation.js record_store.js touch_keys.js page_link.js spoken_session.js live_chart.js
    circulus_page.js)
foreach(script ${web_scripts})
  list(APPEND web_page_files ${web_source}/${script})
  list(APPEND web_pre_js "SHELL:--pre-js ${web_source}/${script}")
endforeach()

# The blocking points yield through Asyncify; the page's own wait is one of them. The HTML
# minifier of this emscripten crashes, so the page is written as it stands. (SHELL: keeps
# CMake from merging the repeated --pre-js.)
# Asyncify instruments every function that might be on the stack when the page's wait yields,
# and with exceptions that is nearly every function. The step of a run never waits (an error in
# its drawing ends the program by an exception, not by a wait), so what it calls (the reflex, the
# displays' drawing, the record) is kept plain. Each name must match a
# function of the linked program (the link-time optimiser inlines the small ones, which then
# need no name), so the page and its benchmark name theirs: web_asyncify(VARIABLE EXTRA_NAMES...).
set(web_step_path
  picture::PutBlockXor* picture::PlaceBlockXor* picture::CaptureBlock*
  console::TextConsole::Write* console::TextConsole::LineEnd* console::NineDigits*
  picture::ShowErrorAndEnd*)
function(web_asyncify variable)
  list(JOIN ARGN "','" names)
  set(${variable}
    -sASYNCIFY=1
    "-sASYNCIFY_IMPORTS=['circulus_page_wait']"
    "-sASYNCIFY_REMOVE=['${names}']"
    -sASYNCIFY_STACK_SIZE=65536
    PARENT_SCOPE)
endfunction()
web_asyncify(web_asyncify_options ${web_step_path} app::ProgramHooks::ShowPictureStep* reflex::ComputeReflexFactors* outputs::AppendField*
  outputs::OutputFile::write*)
# The program's stack: reading and playing a lesson needs more than the 64 KiB that emscripten
# gives from 3.1.27 on (Debian 13's 3.1.69 traps "memory access out of bounds"), so it is set to
# the 5 MiB that earlier versions (Debian 12's 3.1.6) gave; before 3.1.25 it was TOTAL_STACK.
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.25)
  set(web_stack_option -sTOTAL_STACK=5242880)
else()
  set(web_stack_option -sSTACK_SIZE=5242880)
endif()
set(web_link_options
  ${web_asyncify_options}
  ${web_stack_option}
  -sASSERTIONS=0
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=['_main','_circulus_screen_text','_circulus_screen_mode','_circulus_screen_cursor','_circulus_saved_keys','_circulus_shown_text']"
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','UTF8ToString','ccall']"
  "SHELL:--shell-file ${web_source}/circulus_shell.html"
  ${web_pre_js})

function(circulus_web_page target name)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/app/web_main.cpp)
  target_link_libraries(${target} PRIVATE circulus_app circulus_web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".html"
                        LINK_DEPENDS "${web_page_files};${ARGN}")
  if(TARGET circulus_chart_library)
    add_dependencies(${target} circulus_chart_library)
  endif()
  target_link_options(${target} PRIVATE ${web_link_options})
endfunction()

# The served page fetches the picture file and the lessons beside it.
circulus_web_page(circulus_page index)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/DISP4.BAS
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/DISP4.BAS ${CMAKE_BINARY_DIR}/DISP4.BAS
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/DISP4.BAS)
set(web_lesson_copies)
foreach(lesson ${web_lessons})
  get_filename_component(lesson_name ${lesson} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/lessons/${lesson_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${lesson} ${CMAKE_BINARY_DIR}/lessons/${lesson_name}
    DEPENDS ${lesson})
  list(APPEND web_lesson_copies ${CMAKE_BINARY_DIR}/lessons/${lesson_name})
endforeach()
add_custom_target(circulus_page_files ALL DEPENDS ${CMAKE_BINARY_DIR}/DISP4.BAS ${web_lesson_copies})
add_dependencies(circulus_page circulus_page_files)

# A page opened from file:// cannot fetch: this one carries the WebAssembly, the picture and
# the lessons inside it.
circulus_web_page(circulus_one_file_page circulus-one-file ${CMAKE_SOURCE_DIR}/assets/DISP4.BAS ${web_lessons}
                  ${web_source}/one_file_mark.js)
# (SHELL: keeps CMake from merging the repeated --embed-file.)
set(one_file_options -sSINGLE_FILE=1 "SHELL:--pre-js ${web_source}/one_file_mark.js"
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/DISP4.BAS@/DISP4.BAS")
foreach(lesson ${web_lessons})
  get_filename_component(lesson_name ${lesson} NAME)
  list(APPEND one_file_options "SHELL:--embed-file ${lesson}@/lessons/${lesson_name}")
endforeach()
target_link_options(circulus_one_file_page PRIVATE ${one_file_options})

# The picture step as WebAssembly under node, compiled and linked as the page is, for
# bench/web_vs_native.sh.
if(CIRCULUS_BENCH)
  add_executable(picture_step_loop ${CMAKE_SOURCE_DIR}/bench/side_by_side/picture_step_loop.cpp)
  target_link_libraries(picture_step_loop PRIVATE circulus_app circulus_web)
  target_include_directories(picture_step_loop PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_compile_definitions(picture_step_loop PRIVATE CIRCULUS_PAGE_BUILD=1)
  web_asyncify(bench_asyncify_options ${web_step_path} RunSteps*)
  target_link_options(picture_step_loop PRIVATE ${bench_asyncify_options} -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=node -sNODERAWFS=1)
endif()

# The desktop entry: packaging/circulus.desktop.in with an action for each shipped lesson, so
# that a desktop menu or dock starts a lesson as `circulus --lesson NAME`; the action's name is
# the lesson's title (its file's first comment line).
# cmake -DTEMPLATE=packaging/circulus.desktop.in -DOUT=FILE -DLESSONS=examples -P desktop_entry.cmake
file(GLOB lessons ${LESSONS}/*.keys)
list(SORT lessons)
set(CIRCULUS_DESKTOP_ACTIONS "")
set(CIRCULUS_DESKTOP_ACTION_GROUPS "")
foreach(lesson IN LISTS lessons)
  get_filename_component(name ${lesson} NAME_WE)
  file(STRINGS ${lesson} title LIMIT_COUNT 1 REGEX "^#")
  string(REGEX REPLACE "^#[ \t]*" "" title "${title}")
  string(STRIP "${title}" title)
  string(REPLACE "\\" "\\\\" title "${title}")
  if(title STREQUAL "")
    set(title "${name}")
  endif()
  # An action's id is letters, digits and '-'.
  string(REPLACE "_" "-" id ${name})
  string(APPEND CIRCULUS_DESKTOP_ACTIONS "${id};")
  string(APPEND CIRCULUS_DESKTOP_ACTION_GROUPS "\n[Desktop Action ${id}]\nName=${title}\nExec=circulus --lesson ${name}\n")
endforeach()
configure_file(${TEMPLATE} ${OUT} @ONLY)

# The program's version, the one place it is written. A build from a git checkout is
# BASE+N, N the number of commits, so that every newer commit sorts higher for dpkg and apt;
# with changes not committed BASE+N.TIME (the last change's time), "modified" beside the
# commit; a shallow clone BASE+0.TIME (its commit's time); a copy without git history the
# plain BASE. The commit is named beside it.
#
# Included by the build, this sets CIRCULUS_VERSION, CIRCULUS_COMMIT (empty without git) and
# CIRCULUS_DATE (YYYY-MM-DD: SOURCE_DATE_EPOCH when set, else the last commit's, else the
# release date), and reconfigures when the checkout's HEAD moves.
# Run as a script, `cmake [-DSOURCE_DIR=DIR] [-DFIELD=commit|date|epoch] -P cmake/version.cmake`
# prints the version (or the field; epoch: the last commit's time, empty without git) of the
# tree at DIR (default: this file's tree).
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
set(CIRCULUS_BASE_VERSION 0.2.0)
set(CIRCULUS_RELEASE_DATE 2026-12-24)

# The time (YYYYMMDDHHMMSS, UTC) of the last change to the tracked files that is not
# committed, or nothing when the tree is as its last commit; a file deleted counts as now.
function(circulus_changed_since source stamp_var)
  execute_process(COMMAND ${CIRCULUS_GIT} -C ${source} diff --name-only HEAD --
                  OUTPUT_VARIABLE files RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(latest "")
  if(status EQUAL 0 AND files)
    string(REPLACE "\n" ";" files "${files}")
    foreach(file IN LISTS files)
      if(EXISTS ${source}/${file})
        file(TIMESTAMP ${source}/${file} stamp "%Y%m%d%H%M%S" UTC)
      else()
        string(TIMESTAMP stamp "%Y%m%d%H%M%S" UTC)
      endif()
      if(stamp STRGREATER latest)
        set(latest ${stamp})
      endif()
    endforeach()
  endif()
  set(${stamp_var} "${latest}" PARENT_SCOPE)
endfunction()

function(circulus_version_of source version_var commit_var date_var)
  set(version ${CIRCULUS_BASE_VERSION})
  set(commit "")
  set(date ${CIRCULUS_RELEASE_DATE})
  find_program(CIRCULUS_GIT git)
  if(CIRCULUS_GIT)
    # Only a checkout whose top is this tree counts: a copy unpacked inside some other
    # repository must not take that repository's history.
    execute_process(COMMAND ${CIRCULUS_GIT} -C ${source} rev-parse --show-toplevel --is-shallow-repository
                    OUTPUT_VARIABLE top RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0)
      string(REPLACE "\n" ";" top "${top}")
      list(GET top 0 toplevel)
      list(GET top 1 shallow)
      file(REAL_PATH ${toplevel} toplevel)
      file(REAL_PATH ${source} real_source)
    endif()
    if(status EQUAL 0 AND toplevel STREQUAL real_source)
      execute_process(COMMAND ${CIRCULUS_GIT} -C ${source} log -1 --format=%H%n%ct
                      OUTPUT_VARIABLE head RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(status EQUAL 0 AND head)
        string(REPLACE "\n" ";" head "${head}")
        list(GET head 0 commit)
        list(GET head 1 epoch)
        set(CIRCULUS_COMMIT_EPOCH ${epoch} PARENT_SCOPE)
        # The commit's own date (TIMESTAMP reads it from SOURCE_DATE_EPOCH).
        set(saved "$ENV{SOURCE_DATE_EPOCH}")
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
        string(TIMESTAMP date "%Y-%m-%d" UTC)
        string(TIMESTAMP stamp_of_commit "%Y%m%d%H%M%S" UTC)
        if(saved STREQUAL "")
          unset(ENV{SOURCE_DATE_EPOCH})
        else()
          set(ENV{SOURCE_DATE_EPOCH} "${saved}")
        endif()
        if(shallow STREQUAL "true")
          # A shallow clone cannot count its commits: BASE+0.TIME, TIME its commit's, sorts
          # above the plain version and below every counted one, and a later commit's above
          # an earlier one's.
          set(version ${version}+0.${stamp_of_commit})
          message(WARNING "a shallow git clone: the version is ${version}")
        else()
          execute_process(COMMAND ${CIRCULUS_GIT} -C ${source} rev-list --count HEAD
                          OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE)
          set(version ${version}+${count})
        endif()
        string(SUBSTRING ${commit} 0 12 commit)
        circulus_changed_since(${source} changed)
        if(changed)
          # Changes not committed: .TIME, the last change's, sorts above the commit's own
          # version and below the next commit's; each later change sorts higher.
          set(version ${version}.${changed})
          set(commit "${commit}, modified")
        endif()
      endif()
    endif()
  endif()
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    string(TIMESTAMP date "%Y-%m-%d" UTC)
  endif()
  set(${version_var} ${version} PARENT_SCOPE)
  set(${commit_var} "${commit}" PARENT_SCOPE)
  set(${date_var} ${date} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT SOURCE_DIR)
    get_filename_component(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
  endif()
  circulus_version_of(${SOURCE_DIR} version commit date)
  if(FIELD STREQUAL "commit")
    set(version "${commit}")
  elseif(FIELD STREQUAL "date")
    set(version ${date})
  elseif(FIELD STREQUAL "epoch")
    set(version "${CIRCULUS_COMMIT_EPOCH}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version}")
  return()
endif()

circulus_version_of(${CMAKE_SOURCE_DIR} CIRCULUS_VERSION CIRCULUS_COMMIT CIRCULUS_DATE)
message(STATUS "Circulus ${CIRCULUS_VERSION}")
# A new commit, a checkout or a pull moves HEAD; configuring again picks up the new version.
if(CIRCULUS_COMMIT)
  foreach(name HEAD logs/HEAD)
    execute_process(COMMAND ${CIRCULUS_GIT} -C ${CMAKE_SOURCE_DIR} rev-parse --path-format=absolute --git-path ${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(path AND EXISTS ${path})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    endif()
  endforeach()
endif()

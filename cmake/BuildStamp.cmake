# Writes the program's build stamp: the time its code last changed, in the form of the compiler's
# date and time texts ("Mar  5 2024", "09:07:05"), which the version check compares between
# copies of the program. Run at every build:
#
#   cmake -DSOURCE_DIR=<the program's sources> -DTEMPLATE=<BuildStamp.cpp.in>
#         -DOUTPUT=<BuildStamp.cpp> -P BuildStamp.cmake
#
# The stamp moves only when the code does: the content of the sources is hashed, and while the
# hash is the one the stamp was made for (kept beside OUTPUT), nothing is written and nothing is
# compiled again, so rebuilding or starting an unchanged program never outdates running copies.
# When the code has changed, the stamp is the time of that change, not of the build, so an old
# checkout built later stays older than a newer program built earlier:
#  - in a git checkout, the commit time of the last commit that changed the sources, or the
#    modification time of a source changed since (a file deleted since counts as now);
#  - elsewhere, the newest modification time of the sources.

cmake_minimum_required(VERSION 3.25)

foreach(required SOURCE_DIR TEMPLATE OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "BuildStamp.cmake needs -D${required}=…")
    endif()
endforeach()

set(source_patterns *.h *.cpp *.in)
set(state_file ${OUTPUT}.state)

# ---- the code's content ----------------------------------------------------------------------

set(patterns)
foreach(pattern ${source_patterns})
    list(APPEND patterns ${SOURCE_DIR}/${pattern})
endforeach()
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${patterns})
list(SORT sources)
set(listing "")
foreach(source ${sources})
    file(SHA256 ${SOURCE_DIR}/${source} hash)
    string(APPEND listing "${source} ${hash}\n")
endforeach()
string(SHA256 code_hash "${listing}")

if(EXISTS ${state_file} AND EXISTS ${OUTPUT})
    file(STRINGS ${state_file} state)
    list(GET state 0 stamped_hash)
    if(stamped_hash STREQUAL code_hash)
        return()  # the same code: the same stamp
    endif()
endif()

# ---- when the code last changed --------------------------------------------------------------

function(newest_of files out)
    set(newest 0)
    foreach(file ${files})
        if(EXISTS ${file})
            file(TIMESTAMP ${file} modified "%s" UTC)
        else()
            string(TIMESTAMP modified "%s" UTC)  # gone since the last commit: changed now
        endif()
        if(modified GREATER newest)
            set(newest ${modified})
        endif()
    endforeach()
    set(${out} ${newest} PARENT_SCOPE)
endfunction()

function(is_source path out)
    set(${out} FALSE PARENT_SCOPE)
    foreach(pattern ${source_patterns})
        string(REPLACE "*" "" suffix ${pattern})
        if(path MATCHES "\\${suffix}$")
            set(${out} TRUE PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

set(changed_at "")
find_program(GIT_COMMAND git)
if(GIT_COMMAND)
    execute_process(COMMAND ${GIT_COMMAND} -C ${SOURCE_DIR} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE not_a_checkout
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT not_a_checkout)
        execute_process(COMMAND ${GIT_COMMAND} -C ${SOURCE_DIR} log -1 --format=%ct -- .
                        OUTPUT_VARIABLE committed RESULT_VARIABLE log_failed
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # Paths relative to the top of the checkout, one a line; renames give both paths.
        execute_process(COMMAND ${GIT_COMMAND} -C ${SOURCE_DIR} -c core.quotePath=false
                                status --porcelain=v1 --untracked-files=all --no-renames -- .
                        OUTPUT_VARIABLE status RESULT_VARIABLE status_failed ERROR_QUIET)
        if(NOT log_failed AND NOT status_failed)
            string(REPLACE "\n" ";" status_lines "${status}")
            set(changed_files)
            foreach(line ${status_lines})
                string(SUBSTRING "${line}" 3 -1 path)
                is_source("${path}" counts)
                if(counts)
                    list(APPEND changed_files ${top}/${path})
                endif()
            endforeach()
            newest_of("${changed_files}" changed_at)
            if(committed GREATER changed_at)
                set(changed_at ${committed})
            endif()
        endif()
    endif()
endif()
if(changed_at STREQUAL "" OR changed_at EQUAL 0)
    set(absolute)
    foreach(source ${sources})
        list(APPEND absolute ${SOURCE_DIR}/${source})
    endforeach()
    newest_of("${absolute}" changed_at)
endif()

# ---- the texts, in local time as the compiler writes them -----------------------------------

set(ENV{SOURCE_DATE_EPOCH} ${changed_at})
string(TIMESTAMP year "%Y")
string(TIMESTAMP month "%m")
string(TIMESTAMP day "%d")
string(TIMESTAMP BUILD_TIME_TEXT "%H:%M:%S")
unset(ENV{SOURCE_DATE_EPOCH})
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${month} - 1")
list(GET month_names ${month_index} month_name)
math(EXPR day "${day}")  # no leading zero: the compiler pads a one-digit day with a blank
if(day LESS 10)
    set(day " ${day}")
endif()
set(BUILD_DATE_TEXT "${month_name} ${day} ${year}")

configure_file(${TEMPLATE} ${OUTPUT} @ONLY)  # rewritten only when the text differs
file(WRITE ${state_file} "${code_hash}\n${changed_at}\n")

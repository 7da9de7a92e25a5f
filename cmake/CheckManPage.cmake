# Renders a manual page with man -l and fails on any warning of groff or on a
# page that lacks what it must say:
#   cmake -DMAN=<man> -DPAGE=<file> -DEXPECT="<text>|<text>..." -P CheckManPage.cmake
set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${MAN} --warnings -l ${PAGE} OUTPUT_VARIABLE text ERROR_VARIABLE warnings
                RESULT_VARIABLE status ENCODING UTF-8)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l ${PAGE} (status ${status}):\n${warnings}")
endif()
# Each text the caller names (commands of the help text, options with their
# hyphens, umlauts, backslash escapes) comes out as the help writes it.
string(REPLACE "|" ";" expected_texts "${EXPECT}")
foreach(expected ${expected_texts})
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the rendered page lacks \"${expected}\":\n${text}")
  endif()
endforeach()

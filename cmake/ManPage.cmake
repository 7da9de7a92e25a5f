# Writes the manual page of orvita-cli from its template and the program's
# own --help text (run as a script at build time):
#   cmake -DCLI=<orvita-cli> -DTEMPLATE=<orvita-cli.1.in> -DOUTPUT=<orvita-cli.1>
#         -DPROJECT_VERSION=<version> -P ManPage.cmake
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE status
                ENCODING UTF-8)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed (${status})")
endif()
string(STRIP "${help}" help)
# troff reads a backslash as an escape and a line beginning with a dot or an
# apostrophe as a request; the text must come out as written.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
# An empty line in a no-fill block is kept as it is; a hyphen written plainly
# may be set as a typographic dash, which would break the option names.
string(REPLACE "-" "\\-" help "${help}")
set(HELP_TEXT "${help}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

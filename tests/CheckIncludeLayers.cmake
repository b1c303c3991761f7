# The include-order check judges the includes the compiler's preprocessor reports: a planted tree
# whose includes all keep the order passes, includes the compiler never sees (in a comment, a
# string, a raw string, a skipped #if) included; then every spelling by which the compiler
# reaches a higher folder is refused at the including file and the line of its include: a path
# through "." or "..", a macro, a comment inside the directive, a directive split by a
# backslash-newline, the %: spelling, a character literal that a reader of the text would take
# for a comment's start, a symbolic link, bytes a reader of the text would stop at. An include
# of a file outside the source folder is refused, a file the compiler cannot preprocess is
# refused with the compiler's words, and one that names itself another file by #line is refused.
# -DCHECK=<.ci/check-include-layers> -DWORK=<an empty folder of the build>
file(REMOVE_RECURSE ${WORK})
# No header guard: every include of the main window's header is one the compiler enters.
file(WRITE ${WORK}/src/app/frmMain.h "// the main window\n")
file(WRITE ${WORK}/src/core/Calc.h "#pragma once\n")
file(WRITE ${WORK}/src/link/Port.h "#pragma once\n#include \"core/Calc.h\"\n")
file(WRITE ${WORK}/src/main.cpp "#include \"app/frmMain.h\"\n")
# Files the compiler is not given: not judged.
file(WRITE ${WORK}/src/CMakeLists.txt "#include \"app/frmMain.h\"\n")
file(WRITE ${WORK}/src/link/Table.inc "#include \"app/frmMain.h\"\n")

set(good
  "#include \"link/Port.h\""
  "#include \"Port.h\""
  "#include \"link/./Port.h\""
  "#include \"../core/Calc.h\""
  "#include <./core/Calc.h>"
  "#include \"app/../core/Calc.h\""
  "#include <QtCore/QString>"
  "#include <cmath>")
string(REPLACE ";" "\n" good_text "${good}")
file(WRITE ${WORK}/src/link/Port.cpp "${good_text}\n")

# Directives the compiler never sees.
file(WRITE ${WORK}/src/link/Quiet.cpp [=[
#define HDR "app/frmMain.h"
// #include HDR
/* #include HDR */
/*
#include HDR
*/
const char *comment = "/* #include HDR";
const char *raw = R"x(
#include HDR
)x";
const int big = 1'000; /* a quote: '
#include HDR
*/
const char quote = '"';
#if 0
#include HDR
#endif
int d = 1; /*
*/ #include "app/frmMain.h"
]=])

function(run_check expect_rc expect_out)
  execute_process(COMMAND ${CHECK} ${WORK}/src OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expect_rc OR NOT out STREQUAL expect_out)
    message(FATAL_ERROR "check-include-layers: expected exit ${expect_rc} with\n${expect_out}\n"
                        "got exit ${rc} with\n${out}${err}")
  endif()
endfunction()

# A file an editor saved with a UTF-8 byte-order mark, and one with CR alone after each line.
string(ASCII 239 187 191 bom)
file(WRITE ${WORK}/src/link/Marked.cpp "${bom}#include \"core/Calc.h\"\n")
file(WRITE ${WORK}/src/link/OldEditor.cpp "// from an old editor\r#include \"core/Calc.h\"\r")

run_check(0 "")

# An upward include behind the mark, and one after a comment that CR alone ends.
file(WRITE ${WORK}/src/link/Marked.cpp "${bom}#include \"app/frmMain.h\"\n")
file(WRITE ${WORK}/src/link/OldEditor.cpp "// from an old editor\r#include \"core/Calc.h\"\r#include \"app/frmMain.h\"\r")

file(WRITE ${WORK}/elsewhere/x.h "// outside the source folder\n")
set(planted
  "#include \"link/../app/frmMain.h\""
  "#include <./app/frmMain.h>"
  "#include \"../app/frmMain.h\""
  "#include <core/../app/frmMain.h>"
  "#include \"./../app/frmMain.h\""
  "#include \"../../src/app/frmMain.h\""
  "#include \"../../elsewhere/x.h\"")
string(REPLACE ";" "\n" text "${good};${planted}")
file(WRITE ${WORK}/src/link/Port.cpp "${text}\n")

# Spellings a reader of the text took otherwise than the compiler.
file(WRITE ${WORK}/src/link/Forms.cpp [=[
#define HDR "app/frmMain.h"
#include HDR
const char *a = "/*";
#/**/include "app/frmMain.h"
const char *b = R"(/*)";
#include /*x*/ "app/frmMain.h"
const char c = '"'; const char *t = "/*";
#include "core/Calc.h" // beside a comment
#include \
  "app/frmMain.h"
#inc\
lude "app/frmMain.h"
%:include "app/frmMain.h"
#include_next <app/frmMain.h>
#define CAT(a, b) a##b
#define STR(x) #x
#define PATH(x) STR(x)
#include PATH(CAT(app/frm, Main.h))
]=])
# A character literal right after a number: no digit separator, so no comment starts in it.
file(WRITE ${WORK}/src/link/Literal.cpp "#define HDR \"app/frmMain.h\"\nconst int n = 0'/*';\n#include HDR\nconst int m = 0; // */\n")
# Links: the compiler opens the file they lead to.
file(CREATE_LINK ../app/frmMain.h ${WORK}/src/link/Main.h SYMBOLIC)
file(CREATE_LINK ../app ${WORK}/src/link/up SYMBOLIC)
file(WRITE ${WORK}/src/link/Linked.cpp "#include \"Main.h\"\n#include \"up/frmMain.h\"\n")
execute_process(COMMAND mkfifo ${WORK}/src/link/Pipe.h RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo: ${rc}")
endif()
# Bytes a reader of the text would stop at: a NUL byte inside an include line (the compiler
# still includes the header), a comment in Latin-1 (no UTF-8) before an include.
execute_process(COMMAND printf "// first\\r\\n#include \"app/frmMain.h\"\\0 x\\r\\n"
                OUTPUT_FILE ${WORK}/src/link/Nul.cpp RESULT_VARIABLE rc)
execute_process(COMMAND printf "// caf\\351\\n#include \"app/frmMain.h\"\\n"
                OUTPUT_FILE ${WORK}/src/link/Latin1.cpp RESULT_VARIABLE rc2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "printf: ${rc} ${rc2}")
endif()
# A file that names itself another: what it includes stays its own, and it is refused.
file(WRITE ${WORK}/src/link/Renamed.cpp "// as if it were app's\n#line 1 \"app/Other.cpp\"\n#include \"app/frmMain.h\"\n")
# A folder with no place in the order, and a file the compiler cannot preprocess.
file(WRITE ${WORK}/src/reports/Report.h "#pragma once\n")
file(WRITE ${WORK}/src/core/Missing.cpp "// a header that is not there\n#include \"core/Gone.h\"\n")

get_filename_component(elsewhere ${WORK}/elsewhere/x.h REALPATH)
string(CONCAT expected
  "link/Forms.cpp:2: includes app/frmMain.h: link may not include app\n"
  "link/Forms.cpp:4: includes app/frmMain.h: link may not include app\n"
  "link/Forms.cpp:6: includes app/frmMain.h: link may not include app\n"
  "link/Forms.cpp:10: includes app/frmMain.h: link may not include app\n"
  "link/Forms.cpp:12: includes app/frmMain.h: link may not include app\n"
  "link/Forms.cpp:13: includes app/frmMain.h: link may not include app\n"
  "link/Forms.cpp:14: includes app/frmMain.h: link may not include app\n"
  "link/Forms.cpp:18: includes app/frmMain.h: link may not include app\n"
  "link/Latin1.cpp:2: includes app/frmMain.h: link may not include app\n"
  "link/Linked.cpp:1: includes app/frmMain.h: link may not include app\n"
  "link/Linked.cpp:2: includes app/frmMain.h: link may not include app\n"
  "link/Literal.cpp:3: includes app/frmMain.h: link may not include app\n"
  "link/Marked.cpp:1: includes app/frmMain.h: link may not include app\n"
  "link/Nul.cpp:2: includes app/frmMain.h: link may not include app\n"
  "link/OldEditor.cpp:3: includes app/frmMain.h: link may not include app\n"
  "link/Port.cpp:9: includes app/frmMain.h: link may not include app\n"
  "link/Port.cpp:10: includes app/frmMain.h: link may not include app\n"
  "link/Port.cpp:11: includes app/frmMain.h: link may not include app\n"
  "link/Port.cpp:12: includes app/frmMain.h: link may not include app\n"
  "link/Port.cpp:13: includes app/frmMain.h: link may not include app\n"
  "link/Port.cpp:14: includes app/frmMain.h: link may not include app\n"
  "link/Port.cpp:15: includes ${elsewhere}: it lies outside the source folder\n"
  "link/Renamed.cpp:1: includes app/frmMain.h: link may not include app\n"
  "reports/Report.h: the folder \"reports\" has no place in the include order\n"
  "core/Missing.cpp:2:10: fatal error: core/Gone.h: No such file or directory\n"
  "link/Renamed.cpp: a #line directive names another file (\"app/Other.cpp\"): the check cannot place what follows\n")
run_check(1 "${expected}")

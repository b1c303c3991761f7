# The namespace check judges what the compiler's preprocessor hands its parser: a tree whose
# namespaces all name their folder (forward declarations, anonymous namespaces, comments and
# literals aside) passes; each planted namespace outside its folder, in every spelling the
# compiler takes (over lines, split by a backslash-newline, made by a macro or by token pasting,
# with attributes, with <% %>), and each definition of another folder's name (`int tables::f()`
# written in editors), is named with its file and line, and nothing else is. Lines are the
# compiler's: a byte-order mark before the first is skipped, CR alone ends one, a NUL byte or a
# line that is no UTF-8 stops nothing.
# -DCHECK=<.ci/check-namespaces> -DWORK=<an empty folder of the build>
file(REMOVE_RECURSE ${WORK})

string(CONCAT good_core
  "#pragma once\n"
  "#include \"platform/Item.h\" // namespace reports {\n"
  "namespace platform {\n"
  "class Item;\n"
  "}\n"
  "namespace tables {\n"
  "template <typename T> class Box;\n"
  "enum class Kind : int;\n"
  "struct Row;\n"
  "namespace sub { union Cell; }\n"
  "}\n"
  "/* namespace reports {\n"
  "   int hidden; */\n"
  "namespace core {\n"
  "const char *text = \"namespace reports { int x; }\";\n"
  "const char brace = '{';\n"
  "int thousand = 1'000;\n"
  "namespace inner {\n"
  "int depth;\n"
  "}\n"
  "}\n"
  "namespace core::detail {\n"
  "using namespace platform;\n"
  "void f() { namespace pf = platform; }\n"
  "}\n"
  "namespace core::inline v1 {\n"
  "}\n"
  "namespace [[deprecated]] core {\n"
  "}\n"
  "namespace\n"
  "core\n"
  "{\n"
  "}\n"
  "namespace {\n"
  "int local;\n"
  "}\n"
  "extern \"C\" {\n"
  "int cName;\n"
  "}\n")
file(WRITE ${WORK}/src/core/Good.h "${good_core}")
file(WRITE ${WORK}/src/platform/Item.h "#pragma once\nnamespace platform {\nclass Item {};\n}\n")
# Definitions of the folder's own names, and of a class's members, by their qualified names.
file(WRITE ${WORK}/src/core/Good.cpp [=[
#include "core/Good.h"
namespace core {
int depthOf();
struct Counter { int next(); static int total; };
namespace detail { int step(); }
}
int core::depthOf() { return core::inner::depth; }
int core::Counter::next() { return ++total; }
int core::Counter::total = 0;
namespace core {
int detail::step() { return 1; }
bool operator<(const Counter &, const Counter &) { return false; }
}
struct Global { int f(); };
int Global::f() { return core::depthOf(); }
template <typename T> struct Box { T value() const; };
template <typename T> T Box<T>::value() const { return T(); }
]=])
file(WRITE ${WORK}/src/main.cpp "namespace app {\nint run();\n}\nint main() { return 0; }\n")
file(WRITE ${WORK}/src/CMakeLists.txt "namespace reports {\n")
# A file an editor saved with a UTF-8 byte-order mark, and one with CR alone after each line.
string(ASCII 239 187 191 bom)
file(WRITE ${WORK}/src/core/Marked.h "${bom}#pragma once\nnamespace core {\nint marked;\n}\n")
file(WRITE ${WORK}/src/core/OldEditor.h "// from an old editor\rnamespace core {\rint old;\r}\r")

function(run_check expect_rc expect_out)
  execute_process(COMMAND ${CHECK} ${WORK}/src OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expect_rc OR NOT out STREQUAL expect_out)
    message(FATAL_ERROR "check-namespaces: expected exit ${expect_rc} with\n${expect_out}\n"
                        "got exit ${rc} with\n${out}${err}")
  endif()
endfunction()

run_check(0 "")

string(CONCAT bad_core
  "namespace reports {\n"                            # 1: a namespace of its own
  "void print();\n"
  "}\n"
  "namespace tables {\n"                             # 4: a function in another folder's
  "int count();\n"
  "}\n"
  "namespace tables {\n"                             # 7: a class defined there
  "class Box {};\n"
  "}\n"
  "namespace\n"                                      # 10: written over three lines
  "  reports\n"
  "{\n"
  "int lines;\n"
  "}\n"
  "namespace reports::detail {\n"                    # 15: a nested name
  "int nested;\n"
  "}\n"
  "namespace {\n"
  "namespace helpers {\n"                            # 19: named inside an anonymous one
  "int help;\n"
  "}\n"
  "}\n"
  "namespace rp = core;\n"                           # 23: an alias outside the folder
  "#define OPEN namespace reports {\n"               # 24: a macro that opens one, used at 28
  "#define OPEN2 \\\n"
  "    namespace reports {\n"
  "#define UNUSED namespace reports {\n"
  "OPEN int opened; }\n"                             # 28
  "namespace [[deprecated]] reports {\n"             # 29: with an attribute
  "int old;\n"
  "}\n"
  "extern \"C\" {\n"
  "namespace reports {\n"                            # 33: inside a linkage block
  "int linked;\n"
  "}\n"
  "}\n"
  "namespace reports {\n"                            # 37: named once, with what it nests
  "namespace inner {\n"
  "int deep;\n"
  "}\n"
  "}\n"
  "namespace tables { using namespace core; }\n"    # 42: a directive is no declaration
  "OPEN2 int continued; }\n"                         # 43
  "#if 0\n"
  "namespace reports { int skipped; }\n"            # never compiled
  "#endif\n")
file(WRITE ${WORK}/src/core/Bad.cpp "${bad_core}")
# What a reader of the text took otherwise than the compiler.
file(WRITE ${WORK}/src/core/Spelled.cpp [=[
#define CAT(a, b) a##b
names\
pace reports { int split; }
namespace CAT(rep, orts) { int pasted; }
namespace [[deprecated]] app { int attributed; }
namespace reports <% int digraphs; %>
const char quote = '"'; namespace reports { int afterQuote; }
const int n = 0'/*'; namespace reports { int afterLiteral; } // */
namespace __attribute__((visibility("default"))) reports { int gnu; }
]=])
# Another folder's names defined here by their qualified names.
file(WRITE ${WORK}/src/tables/Names.h [=[
#pragma once
namespace tables {
int f();
int g();
extern int count;
struct Row { int cells(); };
}
]=])
file(WRITE ${WORK}/src/editors/Define.cpp [=[
#include "tables/Names.h"
int tables::f() { return 1; }
int tables::count = 3;
int ::tables::Row::cells() { return 0; }
int (tables::g)() { return 2; }
int h(tables::Row);
namespace editors {
int own();
}
int editors::own() { return tables::f(); }
]=])
file(WRITE ${WORK}/src/main.cpp "namespace core {\nint run();\n}\nint main() { return 0; }\n")
file(CREATE_LINK ${WORK}/nowhere.h ${WORK}/src/core/Gone.h SYMBOLIC)
# A namespace behind the mark, and one after a comment that CR alone ends.
file(WRITE ${WORK}/src/core/Marked.h "${bom}namespace reports {\nint marked;\n}\n")
file(WRITE ${WORK}/src/core/OldEditor.h "// from an old editor\rnamespace reports {\rint old;\r}\r")
# Bytes a reader of the text would stop at: a NUL byte, which the compiler reads on past, before
# a namespace; a comment in Latin-1 (no UTF-8) before one.
execute_process(COMMAND printf "namespace core {\\n}\\0 namespace reports {\\nint x;\\n}\\n"
                OUTPUT_FILE ${WORK}/src/core/Nul.h RESULT_VARIABLE rc)
execute_process(COMMAND printf "namespace core {\\n}\\n// caf\\351\\nnamespace reports {\\nint x;\\n}\\n"
                OUTPUT_FILE ${WORK}/src/core/Latin1.h RESULT_VARIABLE rc2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "printf: ${rc} ${rc2}")
endif()
# A file that names itself another: its namespaces stay its own, and it is refused.
file(WRITE ${WORK}/src/core/Renamed.cpp "#line 1 \"app/Other.cpp\"\nnamespace app { int x; }\n")
# A file the compiler cannot preprocess.
file(WRITE ${WORK}/src/core/Missing.cpp "// a header that is not there\n#include \"core/Gone.h\"\n")

string(CONCAT expected
  "core/Bad.cpp:1: namespace reports is not core nor inside it\n"
  "core/Bad.cpp:4: namespace tables is not core nor inside it\n"
  "core/Bad.cpp:7: namespace tables is not core nor inside it\n"
  "core/Bad.cpp:10: namespace reports is not core nor inside it\n"
  "core/Bad.cpp:15: namespace reports::detail is not core nor inside it\n"
  "core/Bad.cpp:19: namespace (anonymous)::helpers is not core nor inside it\n"
  "core/Bad.cpp:23: namespace alias rp is not core nor inside it\n"
  "core/Bad.cpp:28: namespace reports is not core nor inside it\n"
  "core/Bad.cpp:29: namespace reports is not core nor inside it\n"
  "core/Bad.cpp:33: namespace reports is not core nor inside it\n"
  "core/Bad.cpp:37: namespace reports is not core nor inside it\n"
  "core/Bad.cpp:42: namespace tables is not core nor inside it\n"
  "core/Bad.cpp:43: namespace reports is not core nor inside it\n"
  "core/Latin1.h:4: namespace reports is not core nor inside it\n"
  "core/Marked.h:1: namespace reports is not core nor inside it\n"
  "core/Nul.h:2: namespace reports is not core nor inside it\n"
  "core/OldEditor.h:2: namespace reports is not core nor inside it\n"
  "core/Renamed.cpp:1: namespace app is not core nor inside it\n"
  "core/Spelled.cpp:2: namespace reports is not core nor inside it\n"
  "core/Spelled.cpp:4: namespace reports is not core nor inside it\n"
  "core/Spelled.cpp:5: namespace app is not core nor inside it\n"
  "core/Spelled.cpp:6: namespace reports is not core nor inside it\n"
  "core/Spelled.cpp:7: namespace reports is not core nor inside it\n"
  "core/Spelled.cpp:8: namespace reports is not core nor inside it\n"
  "core/Spelled.cpp:9: namespace reports is not core nor inside it\n"
  "editors/Define.cpp:2: tables::f is defined in namespace tables, which is not editors nor inside it\n"
  "editors/Define.cpp:3: tables::count is defined in namespace tables, which is not editors nor inside it\n"
  "editors/Define.cpp:4: tables::Row::cells is defined in namespace tables, which is not editors nor inside it\n"
  "editors/Define.cpp:5: tables::g is defined in namespace tables, which is not editors nor inside it\n"
  "main.cpp:1: namespace core is not app nor inside it\n"
  "core/Missing.cpp:2:10: fatal error: core/Gone.h: No such file or directory\n"
  "core/Renamed.cpp: a #line directive names another file (\"app/Other.cpp\"): the check cannot place what follows\n")
run_check(1 "${expected}")

# Precompiled headers. Most of the build's time went into parsing the same Qt,
# SQLiteCpp and GoogleTest headers in every file; each target that compiles
# many files parses them once instead. Sources still include what they use,
# so a build without precompiled headers (-DZELVANOR_PCH=OFF) keeps working.
option(ZELVANOR_PCH "Precompile the common Qt, SQLiteCpp and test headers" ON)

set(ZELVANOR_PCH_CORE
  <algorithm> <cmath> <functional> <map> <memory> <optional> <string> <unordered_map> <vector>
  <QString> <QStringList> <QList> <QHash> <QMap> <QSet> <QVariant> <QDate> <QDateTime>
  <QDir> <QFile> <QFileInfo> <QRegularExpression> <QCoreApplication>
  <SQLiteCpp/SQLiteCpp.h>)
set(ZELVANOR_PCH_WIDGETS
  <QApplication> <QWidget> <QLabel> <QPushButton> <QComboBox> <QLineEdit> <QPlainTextEdit>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QFrame> <QScrollArea> <QScrollBar>
  <QHeaderView> <QTableView> <QAbstractTableModel> <QPainter> <QMouseEvent> <QTimer>)
set(ZELVANOR_PCH_TESTS <gtest/gtest.h> <QTemporaryDir>)

# zelvanor_precompile(TARGET core|widgets [tests]): the header sets the target
# parses once. Headers a target's libraries do not provide must not be named:
# widgets only for targets that link Qt6::Widgets, tests only for test targets.
function(zelvanor_precompile target)
  if(NOT ZELVANOR_PCH)
    return()
  endif()
  set(headers ${ZELVANOR_PCH_CORE})
  if("widgets" IN_LIST ARGN)
    list(APPEND headers ${ZELVANOR_PCH_WIDGETS})
  endif()
  if("tests" IN_LIST ARGN)
    list(APPEND headers ${ZELVANOR_PCH_TESTS})
    if("widgets" IN_LIST ARGN)
      list(APPEND headers <QTest>)
    endif()
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Test sources are glue around the code they test: at -O2 with full debug
# information their macros and lambdas cost twice the time of the program's
# own files. They are compiled at -O1 without debug information; the libraries
# they link keep the build type's flags, so what is tested is what ships.
# -DZELVANOR_QUICK_TESTS=OFF compiles them like everything else (to step
# through a test in a debugger).
option(ZELVANOR_QUICK_TESTS "Compile test sources at -O1 without debug information" ON)
function(zelvanor_quick_test_build target)
  if(ZELVANOR_QUICK_TESTS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g0>)
  endif()
endfunction()

# The libraries and programs of an optimised build with debug information
# carry line tables only (-g1): a crash's backtrace still names every file and
# line, while the compiler writes a fifth of the debug information (the
# program shrinks from 57 MB to 11 MB) and spends about a seventh less time.
# -DZELVANOR_LINE_TABLES=OFF restores full debug information (variables and
# types, for stepping through the program in a debugger).
option(ZELVANOR_LINE_TABLES "Line tables only as the debug information of RelWithDebInfo builds" ON)
if(ZELVANOR_LINE_TABLES AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()

# Unity builds. With the headers precompiled, what is left of a file's cost
# is mostly the instantiations of the same Qt and standard templates, done
# again in every file, and the per-file start of the compiler. A target that
# compiles many files compiles them in batches, each batch one translation
# unit. Batches stay small enough that two cores still have several to share:
# on two cores a fresh `make test` took 2:57 with batches of 8, 2:47 with 16
# and 2:50 with 32 (fewer, longer batches leave one core idle at the end of a
# target). A change to one file recompiles its whole batch; for a quick
# edit-and-compile cycle a build folder of one's own can use smaller batches
# or none.
# The files of a batch share one translation unit, so the names in a file's
# anonymous namespace must not clash with another file's of the same target;
# every file still compiles on its own as well (-DZELVANOR_UNITY=OFF).
option(ZELVANOR_UNITY "Compile each large target's sources in batches (unity build)" ON)
set(ZELVANOR_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch (0: one batch per target)")
function(zelvanor_unity target)
  if(NOT ZELVANOR_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${ZELVANOR_UNITY_BATCH_SIZE})
  # A test fixture in a file's anonymous namespace is sound; in a batch the
  # compiler takes the file for a header and would warn about it.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

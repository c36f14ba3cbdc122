# Parsing Qt's headers is most of what compiling one of our files costs (about 3 of 5 seconds). They are
# parsed once per set of definitions and the result is reused by every target built with that set: a
# precompiled header serves only files compiled with the definitions it was made with (GCC refuses it
# otherwise, and -Winvalid-pch with -Werror makes that a build error rather than a silent slowdown).
option(COLETOR_PCH "Precompile Qt's headers once per kind of target" ON)

set(coletor_pch_core
  <QtCore/QAbstractItemModel> <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDate>
  <QtCore/QDateTime> <QtCore/QDir> <QtCore/QElapsedTimer> <QtCore/QEvent> <QtCore/QFile>
  <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QJsonObject>
  <QtCore/QList> <QtCore/QLocale> <QtCore/QObject> <QtCore/QPointer> <QtCore/QRegularExpression>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QTemporaryDir> <QtCore/QThread> <QtCore/QTimer>
  <QtCore/QVariant>
  <algorithm> <functional> <memory> <optional> <utility> <vector>)
set(coletor_pch_widgets ${coletor_pch_core}
  <QtGui/QColor> <QtGui/QFont> <QtGui/QKeyEvent>
  <QtWidgets/QApplication> <QtWidgets/QBoxLayout> <QtWidgets/QDialog> <QtWidgets/QFrame>
  <QtWidgets/QGridLayout> <QtWidgets/QGroupBox> <QtWidgets/QHeaderView> <QtWidgets/QLabel>
  <QtWidgets/QLineEdit> <QtWidgets/QMessageBox> <QtWidgets/QPushButton> <QtWidgets/QTableView>
  <QtWidgets/QWidget>)
set(coletor_pch_test <QtTest/QTest> <QtTest/QSignalSpy>)

# One target per set; it compiles nothing of ours but the precompiled header.
function(coletor_add_pch name)
  cmake_parse_arguments(P "" "" "LIBS;HEADERS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

if(COLETOR_PCH)
  coletor_add_pch(pch_core LIBS Qt6::Core HEADERS ${coletor_pch_core})
  coletor_add_pch(pch_widgets LIBS Qt6::Widgets HEADERS ${coletor_pch_widgets})
  coletor_add_pch(pch_test_core LIBS Qt6::Core qttest HEADERS ${coletor_pch_core} ${coletor_pch_test})
  coletor_add_pch(pch_test_widgets LIBS Qt6::Widgets qttest HEADERS ${coletor_pch_widgets} ${coletor_pch_test})
  target_compile_options(pch_test_core PRIVATE ${coletor_test_optimization})
  target_compile_options(pch_test_widgets PRIVATE ${coletor_test_optimization})
endif()

# The Qt modules whose definitions reach the files of `target`: what it links directly, and what those
# pass on (the dependencies a static library links privately pass on nothing to compile with).
function(coletor_qt_modules_of target out)
  set(modules "")
  set(seen "")
  get_target_property(pending ${target} LINK_LIBRARIES)
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "::@\\(.*\\)$" "" item "${item}")
    if(item MATCHES "^\\$<LINK_ONLY:" OR item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    if(item MATCHES "^Qt6::(.*)$")
      list(APPEND modules ${CMAKE_MATCH_1})
      continue()
    endif()
    if(item STREQUAL "qttest")
      list(APPEND modules Test)
    endif()
    get_target_property(passed ${item} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND pending ${passed})
    endif()
  endwhile()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# Gives every library and program under `dir` the precompiled headers made with the same Qt modules;
# targets that use other modules (the sounds, through Qt Multimedia and Gui) compile without.
function(coletor_precompile_directory dir)
  if(NOT COLETOR_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    coletor_qt_modules_of(${target} modules)
    list(REMOVE_ITEM modules Core)
    set(kind "")
    if("Test" IN_LIST modules)
      set(kind "test_")
      list(REMOVE_ITEM modules Test)
    endif()
    if("Widgets" IN_LIST modules)
      string(APPEND kind "widgets")
      list(REMOVE_ITEM modules Widgets Gui)
    else()
      string(APPEND kind "core")
    endif()
    if(modules)
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM pch_${kind})
    # A program's moc file is empty (its classes are moc'ed with its sources): loading the headers
    # would be all it costs.
    if(type STREQUAL "EXECUTABLE")
      get_target_property(bindir ${target} BINARY_DIR)
      set_source_files_properties(${bindir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    coletor_precompile_directory(${subdir})
  endforeach()
endfunction()

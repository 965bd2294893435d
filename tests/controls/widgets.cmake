# Tests of the skinned widgets (numeric edit boxes, slider, combo box), offscreen with QTest.
vexo_add_test(controls_widgets_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/numericedit_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bandedit_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/outputedit_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/newsliderctrl_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/mycombobox_test.cpp
    GUI)

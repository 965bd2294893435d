# The skin: DPI and colours, the picture catalogue, button pictures, the main window layout
# and the Prompts seam.
vexo_add_test(skin_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/skin_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/pictures_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/buttonpictures_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/mainlayout_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/prompts_test.cpp
    GUI)

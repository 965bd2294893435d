# The skin: DPI brackets and colours, the picture catalogue, the button picture rules, the
# main window layout tables and the Prompts seam.
target_sources(vexo_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/skin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictureart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonpictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mainlayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mainlayoutface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mainlayoutstrips.cpp
    ${CMAKE_CURRENT_LIST_DIR}/prompts.cpp
)

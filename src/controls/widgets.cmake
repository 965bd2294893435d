# The skinned widgets: the numeric edit boxes, the skinned slider and the skinned combo box.
target_sources(vexo_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/numericedit.h ${CMAKE_CURRENT_LIST_DIR}/numericedit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bandedit.h ${CMAKE_CURRENT_LIST_DIR}/bandedit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editfre.h ${CMAKE_CURRENT_LIST_DIR}/editfre.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editfreqgain.h ${CMAKE_CURRENT_LIST_DIR}/editfreqgain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editq.h ${CMAKE_CURRENT_LIST_DIR}/editq.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editcutfreq.h ${CMAKE_CURRENT_LIST_DIR}/editcutfreq.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editdelay.h ${CMAKE_CURRENT_LIST_DIR}/editdelay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editdelaycale.h ${CMAKE_CURRENT_LIST_DIR}/editdelaycale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editgain.h ${CMAKE_CURRENT_LIST_DIR}/editgain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editsystemvol.h ${CMAKE_CURRENT_LIST_DIR}/editsystemvol.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editvol.h ${CMAKE_CURRENT_LIST_DIR}/editvol.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newslideritem.h ${CMAKE_CURRENT_LIST_DIR}/newslideritem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newsliderwnd.h ${CMAKE_CURRENT_LIST_DIR}/newsliderwnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newsliderctrl.h ${CMAKE_CURRENT_LIST_DIR}/newsliderctrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mycombobox.h ${CMAKE_CURRENT_LIST_DIR}/mycombobox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/facedrag.h ${CMAKE_CURRENT_LIST_DIR}/facedrag.cpp
)

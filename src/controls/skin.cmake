target_sources(vexo_ui PRIVATE pictures.cpp)

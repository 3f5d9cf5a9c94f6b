# Images: sources and consumers, the transfer engine and its row pipeline, colour reduction, the quantizer, rasters.
list(APPEND VIEWKIT_SOURCES
    images/colour_tables.cpp
    images/endpoints.cpp
    images/pipeline.cpp
    images/quantizer.cpp
    images/rasters.cpp
    images/reduction.cpp
    images/transfer.cpp)

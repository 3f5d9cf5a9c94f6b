# Images: sources and consumers, the transfer engine and its row pipeline, colour reduction, the quantizer, rasters;
# the sources over devices and the screen, the clipboard's images and image drawing.
list(APPEND VIEWKIT_SOURCES
    images/colour_tables.cpp
    images/endpoints.cpp
    images/pipeline.cpp
    images/quantizer.cpp
    images/rasters.cpp
    images/reduction.cpp
    images/transfer.cpp
    images/clipboard_formats.cpp
    images/clipboard_images.cpp
    images/devices.cpp
    images/image_drawing.cpp)

# What the layer is made of on Windows: the Linux units that read fonts through fontconfig
# and FreeType, write PNG files, find the executable through /proc and keep no resources in
# the executable give way to their Windows counterparts here; the accessibility bus bridge,
# which the Linux start loads as a module, has none yet.
set(vcl_linux_only
  "/graphics/(FreeTypeRenderer|FontMatch|FontFallback|InstalledFonts|ColourGlyph|Png)\\.cpp$|/forms/ExecutablePath\\.cpp$|/classes/NoExecutableResources\\.cpp$|/accessibility/AccessibilityLoader\\.cpp$")
set(vcl_win32_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/GdiRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Win32ExecutablePath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Win32Resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Win32Text.cpp)

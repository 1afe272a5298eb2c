# lumetta_library(TARGET EXPORT_NAME SOURCES...): one layer's library, static
# or shared as BUILD_SHARED_LIBS says, known as Lumetta::EXPORT_NAME both in
# the tree and to an installed package's users.
#
# Shared libraries keep the compiler's default visibility: every class and
# function a consumer reaches is exported without marking each one.
# 0.x releases may break the ABI with every minor version, hence the
# MAJOR.MINOR soname.
function(lumetta_library target export_name)
  add_library(${target} ${ARGN})
  add_library(Lumetta::${export_name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${export_name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
    # The Designer plugin is a shared module that takes in the static libraries.
    POSITION_INDEPENDENT_CODE ON
    # Installed shared, each finds the layers below it beside itself, wherever
    # the prefix is.
    INSTALL_RPATH "$ORIGIN"
  )
  target_compile_features(${target} PUBLIC cxx_std_17)
  # Headers are included with their layer, from the source root: "markup/Canvas.h".
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${LUMETTA_INSTALL_INCLUDEDIR}>
  )
endfunction()

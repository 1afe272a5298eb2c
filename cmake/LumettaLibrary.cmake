# lumetta_library(TARGET EXPORT_NAME SOURCES...): one layer's library, known as
# Lumetta::EXPORT_NAME both in the tree and to an installed package's users.
#
# Static (the default), each layer is an archive of its own. Shared, a program
# loads one library, LUMETTA_SHARED_LIBRARY (the top layer): the layers below
# it are compiled into it, so the control calls the engine's internals inside
# the library while only what the installed headers declare, marked
# LUMETTA_EXPORT, is exported. Their Lumetta:: names then stand for that one
# library, so that no program holds the engine, or a Qt meta-object, twice.
#
# 0.x releases may break the ABI with every minor version, hence the
# MAJOR.MINOR soname.
function(lumetta_library target export_name)
  if(BUILD_SHARED_LIBS AND NOT target STREQUAL LUMETTA_SHARED_LIBRARY)
    add_library(${target} OBJECT ${ARGN})
    add_library(${target}_interface INTERFACE)
    target_link_libraries(${target}_interface INTERFACE ${LUMETTA_SHARED_LIBRARY})
    set_target_properties(${target}_interface PROPERTIES EXPORT_NAME ${export_name})
    add_library(Lumetta::${export_name} ALIAS ${target}_interface)
  else()
    add_library(${target} ${ARGN})
    add_library(Lumetta::${export_name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
      EXPORT_NAME ${export_name}
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
    )
  endif()
  set_target_properties(${target} PROPERTIES
    # The Designer plugin is a shared module that takes in the static
    # libraries, and a shared build takes in the lower layers' objects.
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
  )
  if(NOT BUILD_SHARED_LIBS)
    # LUMETTA_EXPORT marks nothing, in the archives or in what includes them.
    target_compile_definitions(${target} PUBLIC LUMETTA_STATIC_DEFINE)
  endif()
  target_compile_features(${target} PUBLIC cxx_std_17)
  # Public headers are included as "lumetta/Canvas.h", from the layer's
  # include/ folder; the layers' own headers with their layer, from the
  # source root: "markup/Layout.h".
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  )
endfunction()

# lumetta_link_layers(TARGET LAYERS...): TARGET, the shared library, builds on
# the layers below it. Static, it links the one just below, which brings the
# rest; shared, it takes in every layer's objects, with what they link, and
# passes on only the Qt modules its headers name.
function(lumetta_link_layers target)
  if(BUILD_SHARED_LIBS)
    target_link_libraries(${target} PRIVATE ${ARGN} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
    # Its public headers include theirs.
    foreach(below IN LISTS ARGN)
      target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:$<TARGET_PROPERTY:${below},INTERFACE_INCLUDE_DIRECTORIES>>)
    endforeach()
  else()
    list(GET ARGN 0 below)
    target_link_libraries(${target} PUBLIC ${below})
  endif()
endfunction()

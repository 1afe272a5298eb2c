# The libraries, their headers and the CMake and pkg-config packages.
include(CMakePackageConfigHelpers)

set(LUMETTA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumetta)
set(lumetta_layers markup)
if(LUMETTA_WITH_QT)
  list(APPEND lumetta_layers platform control)
endif()

foreach(layer IN LISTS lumetta_layers)
  install(TARGETS lumetta_${layer} EXPORT LumettaTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  )
  install(DIRECTORY ${layer}/ DESTINATION ${LUMETTA_INSTALL_INCLUDEDIR}/${layer} FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/LumettaVersion.h DESTINATION ${LUMETTA_INSTALL_INCLUDEDIR})

install(EXPORT LumettaTargets NAMESPACE Lumetta:: DESTINATION ${LUMETTA_CMAKE_DIR})
configure_package_config_file(cmake/LumettaConfig.cmake.in ${PROJECT_BINARY_DIR}/LumettaConfig.cmake
  INSTALL_DESTINATION ${LUMETTA_CMAKE_DIR}
)
# Until 1.0 a minor version may change the interface, so 0.2 accepts 0.2.x only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumettaConfigVersion.cmake
  COMPATIBILITY SameMinorVersion
)
install(FILES ${PROJECT_BINARY_DIR}/LumettaConfig.cmake ${PROJECT_BINARY_DIR}/LumettaConfigVersion.cmake
  DESTINATION ${LUMETTA_CMAKE_DIR}
)

if(LUMETTA_WITH_QT)
  # Found from where it lies, so the tree may be installed under any prefix.
  file(RELATIVE_PATH LUMETTA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  configure_file(cmake/lumetta.pc.in ${PROJECT_BINARY_DIR}/lumetta.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/lumetta.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

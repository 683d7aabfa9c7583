# Run by cpack after the DEB generator. CPack takes the modes (and owners)
# of the package's archive members from files it writes under the builder's
# umask, so that two builders' packages would differ in them; dpkg-deb,
# Debian's own tool, writes them fixed, and dates everything by
# SOURCE_DATE_EPOCH, which cpack-options.cmake sets.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${CPACK_TEMPORARY_DIRECTORY}/reassembled")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  # The two folders that the extraction made itself, under the umask.
  file(CHMOD "${tree}" "${tree}/DEBIAN" PERMISSIONS
       OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()

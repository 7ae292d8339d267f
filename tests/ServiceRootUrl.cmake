# The configure-time rule for the built-in service address.
add_test (NAME ServiceRootUrl.OnlyHttpsAddressesEndingInASlashConfigure
          COMMAND ${CMAKE_COMMAND} -DVELLUM_SERVICE_ROOT_URL_SELF_TEST=ON
                  -P "${PROJECT_SOURCE_DIR}/cmake/VellumServiceRootUrl.cmake")
set_tests_properties (ServiceRootUrl.OnlyHttpsAddressesEndingInASlashConfigure PROPERTIES LABELS app)

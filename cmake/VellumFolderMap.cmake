# The map of src/: its folders in the order they build, and the folders that
# each one's code may include besides its own. Each folder is one library
# that links exactly those (cmake/VellumLibraries.cmake), and the suite's
# layering check (tests/Layering.cmake) refuses every include the map does
# not allow, so an include upwards fails a test instead of linking by luck.
# docs/ARCHITECTURE.md draws the same map.

set (VELLUM_SOURCE_FOLDERS model ui documents service look editor publishing reports app)

set (VELLUM_MAY_INCLUDE_model      "")
set (VELLUM_MAY_INCLUDE_ui         model)
set (VELLUM_MAY_INCLUDE_documents  model ui)
# The service client reports; the pages and the frame tell the user, and
# show the windows over its workers.
set (VELLUM_MAY_INCLUDE_service    model documents)
set (VELLUM_MAY_INCLUDE_look       model ui documents)
# The three page folders stand side by side; only the reports page's list
# takes the published list's entry from publishing.
set (VELLUM_MAY_INCLUDE_editor     model ui documents service look)
set (VELLUM_MAY_INCLUDE_publishing model ui documents service look)
set (VELLUM_MAY_INCLUDE_reports    model ui documents service look publishing)
# The frame owns the pages.
set (VELLUM_MAY_INCLUDE_app        model ui documents service look editor publishing reports)

# Programs outside src/ that the check reads too: the sample-file tool is a
# program like the application; the stand-in includes none of our code,
# since it plays the other side of the wire.
set (VELLUM_TOOL_FOLDERS tools/sample-rins tools/standin)
set (VELLUM_MAY_INCLUDE_tools/sample-rins ${VELLUM_SOURCE_FOLDERS})
set (VELLUM_MAY_INCLUDE_tools/standin "")

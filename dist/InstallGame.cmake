# Runs at install time, after the game directory is in place.
set(game_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${VORLO_GAME_DIR}")
set(bin_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")

# The progress file is the player's: a fresh one only where none is yet. It
# stays out of the install manifest, so uninstalling keeps the progress too.
if(NOT EXISTS "${game_dir}/vorlo.usr")
    message(STATUS "Installing: ${game_dir}/vorlo.usr")
    file(COPY "${VORLO_DATA_DIR}/vorlo.usr" DESTINATION "${game_dir}")
else()
    message(STATUS "Keeping: ${game_dir}/vorlo.usr")
endif()

# A relative link, so that the installed tree can be moved as a whole.
file(MAKE_DIRECTORY "${bin_dir}")
file(RELATIVE_PATH target "${bin_dir}" "${game_dir}/vorlo")
file(CREATE_LINK "${target}" "${bin_dir}/vorlo" SYMBOLIC)
message(STATUS "Installing: ${bin_dir}/vorlo -> ${target}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/vorlo")

# Copies each file of the shipped data pair from SOURCE_DIR into TARGET_DIR
# unless TARGET_DIR already has one: the player's progress is never replaced.
foreach(name vorlo.dat vorlo.usr)
    if(EXISTS "${TARGET_DIR}/${name}")
        continue()
    endif()
    if(NOT EXISTS "${SOURCE_DIR}/${name}")
        message(WARNING "${SOURCE_DIR}/${name} is missing: the game will report it at start")
        continue()
    endif()
    file(COPY "${SOURCE_DIR}/${name}" DESTINATION "${TARGET_DIR}")
endforeach()

# Empties the tests' home folders before a run (ctest -P script): HOMES lists them, "|" between.
string(REPLACE "|" ";" homes "${HOMES}")
foreach(home ${homes})
    file(REMOVE_RECURSE ${home})
    file(MAKE_DIRECTORY ${home}/.config ${home}/.local/share ${home}/.cache)
endforeach()

# Sourced by the scripts that configure a build folder. Ninja schedules the whole build as one graph (code
# generators and compiles of every target together): a clean build takes about a tenth less time than with
# make. CMake takes the variable only when a folder is first configured, so a folder made otherwise stays so.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

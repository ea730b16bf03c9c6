# cmake -P MakeZip.cmake with STRIP, STAGE, NAME, PROGRAMS (a list), WAVE,
# README, LICENCE and OUTPUT: stages NAME/ in STAGE and zips it into OUTPUT.
# Every file carries the same time stamp, so the same programs give the same
# ZIP.
file(REMOVE_RECURSE ${STAGE})
set(folder ${STAGE}/${NAME})
file(MAKE_DIRECTORY ${folder})
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${STRIP} --strip-all -o ${folder}/${name} ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(COPY_FILE ${WAVE} ${folder}/EXORCISM.wav)
file(COPY_FILE ${README} ${folder}/README.txt)
file(COPY_FILE ${LICENCE} ${folder}/copyright.txt)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip "--mtime=2026-01-01 00:00:00 UTC" ${NAME}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${OUTPUT} size)
message(STATUS "package-windows: ${OUTPUT}, ${size} bytes")

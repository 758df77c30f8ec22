# Lays out the program folder: the application's folders, the toolbox's folder, the program itself.
foreach(sub Rsrc Data GMDigit Models Docs Worvo)
  file(MAKE_DIRECTORY ${STAGE}/${sub})
endforeach()
foreach(sub Rsrc Data GMDigit Models Docs)
  if(IS_DIRECTORY ${SRC}/data/${sub})
    file(COPY ${SRC}/data/${sub}/ DESTINATION ${STAGE}/${sub})
  endif()
endforeach()
# The sample base tools/samplegen made.
if(GMDIGIT AND IS_DIRECTORY ${GMDIGIT})
  file(COPY ${GMDIGIT}/ DESTINATION ${STAGE}/GMDigit)
endif()
# The model score tools/modelgen made.
if(MODELS AND IS_DIRECTORY ${MODELS})
  file(COPY ${MODELS}/ DESTINATION ${STAGE}/Models)
endif()
# The guitar chord dictionary tools/chordgen made.
if(DATA AND IS_DIRECTORY ${DATA})
  file(COPY ${DATA}/ DESTINATION ${STAGE}/Data)
endif()
file(COPY ${PROGRAM} DESTINATION ${STAGE})

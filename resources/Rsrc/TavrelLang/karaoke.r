# The karaoke window: 1 close, 2 the current line, 3 the whole text, 4 restart, 5 the tempo slider,
# 6 full screen, 7 the text size (values 0 to 8 index the sizes 9 to 64). Laid out again when shown.
'DLOG' 1037 {
    rect 60 80 360 483
    procid 1
    visible 1
    goaway 0
    items 1037
    title ""
}
'DITL' 1037 lang fr {
    button 273 326 293 396 "Fermer"
    user 3 4 53 399
    user 61 4 244 389
    button 253 22 273 66 "Début"
    static 247 71 271 251 "1037"
    checkbox 249 277 265 397 "Plein écran"
    static 273 71 297 251 "1038"
}
'DITL' 1037 lang us {
    button 273 326 293 396 "Close"
    user 3 4 53 399
    user 61 4 244 389
    button 253 22 273 66 "Start"
    static 247 71 271 251 "1037"
    checkbox 249 277 265 397 "Full screen"
    static 273 71 297 251 "1038"
}
'POTA' 1037 lang fr { hex { 05 54 65 6d 70 6f 00 1e 01 2c 00 00 00 } }  # Tempo
'POTA' 1038 lang fr { hex { 0f 54 61 69 6c 6c 65 20 64 75 20 74 65 78 74 65 00 00 00 08 00 00 00 } }  # Taille du texte
'POTA' 1037 lang us { hex { 05 54 65 6d 70 6f 00 1e 01 2c 00 00 00 } }  # Tempo
'POTA' 1038 lang us { hex { 09 54 65 78 74 20 73 69 7a 65 00 00 00 08 00 00 00 } }  # Text size

# The styled text editor of text objects and lyrics: 1 OK, 2 Cancel, 3 font, 4 size, 5 style and
# 6 colour pop-ups, 7 the measure played and 8 the lyrics measure at the caret, 9 the text, 10/11
# its scroll bars, 12-14 labels of the lyrics, 15 full screen. Items 1, 2, 9, 10 and 11 are placed
# by the code, on the window's size.
'DLOG' 1036 {
    rect 40 40 357 485
    procid 1
    visible 0
    goaway 0
    items 1036
    title ""
}
'DITL' 1036 lang fr {
    button 289 246 309 326 "OK"
    button 289 124 309 204 "Annuler"
    user 10 9 30 170
    user 10 178 30 238
    user 10 246 30 356
    user 10 364 30 404
    static 44 330 60 380 "" disabled
    static 44 110 60 160 "" disabled
    user 81 9 264 420
    user 81 426 264 442 disabled
    user 270 9 286 420 disabled
    static 44 9 60 108 "Mesure :" disabled
    static 44 170 60 328 "Mesure jouée :" disabled
    static 62 9 78 420 "« / » sépare les mesures, « * » les syllabes." disabled
    checkbox 291 9 307 115 "Plein écran"
}
'DITL' 1036 lang us {
    button 289 246 309 326 "OK"
    button 289 124 309 204 "Cancel"
    user 10 9 30 170
    user 10 178 30 238
    user 10 246 30 356
    user 10 364 30 404
    static 44 330 60 380 "" disabled
    static 44 110 60 160 "" disabled
    user 81 9 264 420
    user 81 426 264 442 disabled
    user 270 9 286 420 disabled
    static 44 9 60 108 "Measure:" disabled
    static 44 170 60 328 "Measure played:" disabled
    static 62 9 78 420 "\"/\" separates measures, \"*\" syllables." disabled
    checkbox 291 9 307 115 "Full screen"
}

# The font chooser: 1 OK, 2 Cancel, 3 the sample, 4/5/9 labels, 6 font, 7 size and 8 style
# pop-ups, 10 the prompt.
'DLOG' 1041 {
    rect 80 100 280 460
    procid 1
    visible 0
    goaway 0
    items 1041
    title ""
}
'DITL' 1041 lang fr {
    button 170 270 190 350 "OK"
    button 170 180 190 260 "Annuler"
    user 80 10 160 350
    static 30 64 44 190 "Police" disabled
    static 30 196 44 250 "Taille" disabled
    user 46 64 66 190
    user 46 196 66 250
    user 46 256 66 350
    static 30 256 44 350 "Style" disabled
    static 8 10 26 350 "" disabled
}
'DITL' 1041 lang us {
    button 170 270 190 350 "OK"
    button 170 180 190 260 "Cancel"
    user 80 10 160 350
    static 30 64 44 190 "Font" disabled
    static 30 196 44 250 "Size" disabled
    user 46 64 66 190
    user 46 196 66 250
    user 46 256 66 350
    static 30 256 44 350 "Style" disabled
    static 8 10 26 350 "" disabled
}

# The style pop-up's items, each shown in its style; the ninth lays a text out on several lines.
'STR#' 1016 lang fr {
    "Normal"
    "Gras"
    "Italique"
    "Souligné"
    "Relief"
    "Ombré"
    "Condensé"
    "Étendu"
    "Sur plusieurs lignes"
}
'STR#' 1016 lang us {
    "Plain"
    "Bold"
    "Italic"
    "Underline"
    "Outline"
    "Shadow"
    "Condense"
    "Extend"
    "Multi-line"
}

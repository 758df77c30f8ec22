# The chord diagram of a staff: 1 OK, 2 Cancel, 3 the chart, 4 the dictionary, 5 the base fret,
# 6 play, 7 show the name, 8 follows the measures, 9-11 the colours of the grid, the dots and the
# texts, 12-15 labels.
'DLOG' 1040 {
    rect 60 100 320 560
    procid 1
    visible 1
    goaway 0
    items 1040
    title "Diagramme d'accord"
}
'DITL' 1040 lang fr {
    button 228 372 248 448 "OK"
    button 228 284 248 360 "Annuler"
    user 10 10 150 130
    user 10 142 216 272
    user 158 84 174 130
    button 188 10 208 130 "Écouter"
    checkbox 10 284 26 448 "Afficher le nom"
    checkbox 34 284 50 448 "Suit les mesures"
    user 66 372 84 448
    user 94 372 112 448
    user 122 372 140 448
    static 66 284 84 368 "Grille :"
    static 94 284 112 368 "Points :"
    static 122 284 140 368 "Textes :"
    static 158 10 174 80 "Case :"
}
'DITL' 1040 lang us {
    button 228 372 248 448 "OK"
    button 228 284 248 360 "Cancel"
    user 10 10 150 130
    user 10 142 216 272
    user 158 84 174 130
    button 188 10 208 130 "Listen"
    checkbox 10 284 26 448 "Show the name"
    checkbox 34 284 50 448 "Follows the measures"
    user 66 372 84 448
    user 94 372 112 448
    user 122 372 140 448
    static 66 284 84 368 "Grid:"
    static 94 284 112 368 "Dots:"
    static 122 284 140 368 "Texts:"
    static 158 10 174 80 "Fret:"
}

# The guitar chord dictionary's editor: 1 OK, 2 Cancel, 3 play, 4 edit the chord, 5 delete, 6 new,
# 7 revert, 8 the list, 9-14 the marks of strings low E to high E, 15 the fret grid, 16 the base
# fret, 17/18 the grid's add and erase modes, 19 the notes and intervals, 20 preferred, 21 movable,
# 22-25 labels, 26 print.
'DLOG' 1038 {
    rect 40 60 364 560
    procid 1
    visible 1
    goaway 0
    items 1038
    title "Dictionnaire d'accords"
}
'DITL' 1038 lang fr {
    button 292 412 312 488 "OK"
    button 292 324 312 400 "Annuler"
    button 256 12 276 80 "Écouter"
    button 256 88 276 172 "Accord…"
    button 256 180 276 256 "Supprimer"
    button 256 264 276 340 "Nouveau"
    button 256 348 276 424 "Rétablir"
    user 28 12 244 172
    edit 28 184 44 198 ""
    edit 28 204 44 218 ""
    edit 28 224 44 238 ""
    edit 28 244 44 258 ""
    edit 28 264 44 278 ""
    edit 28 284 44 298 ""
    user 52 182 186 302
    edit 52 456 68 488 ""
    radio 84 320 100 488 "Ajouter des points"
    radio 102 320 118 488 "Effacer des points"
    user 190 182 214 302
    checkbox 132 320 148 488 "Préférée"
    checkbox 150 320 166 488 "Transposable"
    static 8 12 24 172 "Accords"
    static 52 320 68 452 "Case de départ :"
    static 8 182 24 302 "Cordes"
    user 0 0 0 0
    button 292 12 312 88 "Imprimer"
}
'DITL' 1038 lang us {
    button 292 412 312 488 "OK"
    button 292 324 312 400 "Cancel"
    button 256 12 276 80 "Play"
    button 256 88 276 172 "Chord…"
    button 256 180 276 256 "Delete"
    button 256 264 276 340 "New"
    button 256 348 276 424 "Revert"
    user 28 12 244 172
    edit 28 184 44 198 ""
    edit 28 204 44 218 ""
    edit 28 224 44 238 ""
    edit 28 244 44 258 ""
    edit 28 264 44 278 ""
    edit 28 284 44 298 ""
    user 52 182 186 302
    edit 52 456 68 488 ""
    radio 84 320 100 488 "Add dots"
    radio 102 320 118 488 "Erase dots"
    user 190 182 214 302
    checkbox 132 320 148 488 "Preferred"
    checkbox 150 320 166 488 "Movable"
    static 8 12 24 172 "Chords"
    static 52 320 68 452 "Base fret:"
    static 8 182 24 302 "Strings"
    user 0 0 0 0
    button 292 12 312 88 "Print"
}

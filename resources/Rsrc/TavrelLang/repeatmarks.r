# The repeat marks at one bar: 1 OK, 2 Cancel, 3 the glyph, 4 previous, 5 next, 6 delete, 7 and 8
# the numbers with their labels 11 and 12, 9 what the mark does, 10 its title, 13 the caption
# after field 8.
'DLOG' 1011 {
    rect 80 120 296 500
    procid 1
    visible 1
    goaway 0
    items 1011
    title ""
}
'DITL' 1011 lang fr {
    button 184 290 204 370 "OK"
    button 184 200 204 280 "Annuler"
    user 10 10 80 80
    button 90 10 110 42 "<"
    button 90 48 110 80 ">"
    button 118 10 138 80 "Supprimer"
    edit 10 266 26 306 ""
    edit 36 266 52 306 ""
    user 82 100 172 370
    static 62 100 78 370 "Effet de la marque :"
    static 10 100 26 260 "Numéro du signe :"
    static 36 100 52 260 "Passages :"
    static 36 312 52 370 "fois"
}
'DITL' 1011 lang us {
    button 184 290 204 370 "OK"
    button 184 200 204 280 "Cancel"
    user 10 10 80 80
    button 90 10 110 42 "<"
    button 90 48 110 80 ">"
    button 118 10 138 80 "Delete"
    edit 10 266 26 306 ""
    edit 36 266 52 306 ""
    user 82 100 172 370
    static 62 100 78 370 "What the mark does:"
    static 10 100 26 260 "Sign number:"
    static 36 100 52 260 "Passes:"
    static 36 312 52 370 "times"
}

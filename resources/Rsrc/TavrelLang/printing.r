# The print options: 1 OK, 2 Cancel, 3-4 the first and last measure, 5-12 the pages, bands and
# footer, 13-16 the left, right, top and bottom margins, 17 their unit, 18 the staves printed,
# 19 on labels.
'DLOG' 1042 {
    rect 60 60 360 540
    procid 1
    visible 1
    goaway 0
    items 1042
    title ""
}
'DITL' 1042 lang fr {
    button 262 384 282 464 "OK"
    button 262 294 282 374 "Annuler"
    edit 14 172 30 222 ""
    edit 38 172 54 222 ""
    checkbox 66 16 84 250 "Paroles en pages de texte"
    checkbox 86 16 104 250 "Pages de suite"
    checkbox 106 16 124 250 "Bande de la règle"
    checkbox 126 16 144 250 "Bande de la grille"
    checkbox 146 16 164 250 "Bande d'espace"
    checkbox 166 16 184 250 "Bande optionnelle"
    checkbox 194 16 212 250 "Titre en bas de page"
    checkbox 214 16 232 250 "Date en bas de page"
    edit 184 314 200 360 ""
    edit 184 416 200 462 ""
    edit 208 314 224 360 ""
    edit 208 416 224 462 ""
    static 160 336 176 464 ""
    user 32 264 150 464
    static 14 16 30 168 "Première mesure :"
    static 38 16 54 168 "Dernière mesure :"
    static 14 264 30 464 "Portées imprimées :"
    static 160 264 176 332 "Marges"
    static 184 264 200 310 "Gauche"
    static 184 366 200 412 "Droite"
    static 208 264 224 310 "Haut"
    static 208 366 224 412 "Bas"
}
'DITL' 1042 lang us {
    button 262 384 282 464 "OK"
    button 262 294 282 374 "Cancel"
    edit 14 172 30 222 ""
    edit 38 172 54 222 ""
    checkbox 66 16 84 250 "Lyrics as pages of text"
    checkbox 86 16 104 250 "Continue pages"
    checkbox 106 16 124 250 "Measure ruler band"
    checkbox 126 16 144 250 "Grid band"
    checkbox 146 16 164 250 "Space band"
    checkbox 166 16 184 250 "Optional band"
    checkbox 194 16 212 250 "Title in the footer"
    checkbox 214 16 232 250 "Date in the footer"
    edit 184 314 200 360 ""
    edit 184 416 200 462 ""
    edit 208 314 224 360 ""
    edit 208 416 224 462 ""
    static 160 336 176 464 ""
    user 32 264 150 464
    static 14 16 30 168 "First measure:"
    static 38 16 54 168 "Last measure:"
    static 14 264 30 464 "Printed staves:"
    static 160 264 176 332 "Margins"
    static 184 264 200 310 "Left"
    static 184 366 200 412 "Right"
    static 208 264 224 310 "Top"
    static 208 366 224 412 "Bottom"
}

# The print preview, laid out over the screen when it opens: 1 print all, 2 print this page,
# 3 previous page, 4 next page, 5 close, 6 the page number, 7 the page.
'DLOG' 1021 {
    rect 40 8 424 600
    procid 1
    visible 0
    goaway 0
    items 1021
    title ""
}
'DITL' 1021 lang fr {
    button 326 16 346 126 "Tout imprimer"
    button 326 136 346 266 "Imprimer la page"
    button 326 276 346 386 "Page précédente"
    button 326 396 346 506 "Page suivante"
    button 326 516 346 584 "Fermer"
    static 354 16 370 126 ""
    user 8 8 320 584
}
'DITL' 1021 lang us {
    button 326 16 346 126 "Print all"
    button 326 136 346 266 "Print this page"
    button 326 276 346 386 "Previous page"
    button 326 396 346 506 "Next page"
    button 326 516 346 584 "Close"
    static 354 16 370 126 ""
    user 8 8 320 584
}

# The footer's date: the months and the days of the week, from Monday.
'STR#' 129 lang fr {
    "janvier"
    "février"
    "mars"
    "avril"
    "mai"
    "juin"
    "juillet"
    "août"
    "septembre"
    "octobre"
    "novembre"
    "décembre"
}
'STR#' 129 lang us {
    "January"
    "February"
    "March"
    "April"
    "May"
    "June"
    "July"
    "August"
    "September"
    "October"
    "November"
    "December"
}
'STR#' 130 lang fr {
    "lundi"
    "mardi"
    "mercredi"
    "jeudi"
    "vendredi"
    "samedi"
    "dimanche"
}
'STR#' 130 lang us {
    "Monday"
    "Tuesday"
    "Wednesday"
    "Thursday"
    "Friday"
    "Saturday"
    "Sunday"
}

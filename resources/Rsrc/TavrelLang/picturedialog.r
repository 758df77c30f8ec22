# The picture of a graphic object: 3 the preview, 4 the graphics bank's pictures (a scroll bar), 5
# a BMP or picture file, 6 back to the bank, 7 the colour, 8 follows the measures, 9 and 10 the
# width and height in per cent.
'DLOG' 1072 {
    rect 60 100 316 490
    procid 1
    visible 1
    goaway 0
    items 1072
    title ""
}
'DITL' 1072 lang fr {
    button 226 300 246 380 "OK"
    button 226 206 246 286 "Annuler"
    user 10 10 170 210
    user 176 10 192 210
    button 10 226 30 380 "Fichier BMP…"
    button 38 226 58 380 "Banque graphique"
    user 68 316 86 380
    checkbox 96 226 112 380 "Suit les mesures"
    edit 124 320 140 376 ""
    edit 150 320 166 376 ""
    static 124 226 140 314 "Largeur (%) :"
    static 150 226 166 314 "Hauteur (%) :"
    static 68 226 86 314 "Couleur :"
}
'DITL' 1072 lang us {
    button 226 300 246 380 "OK"
    button 226 206 246 286 "Cancel"
    user 10 10 170 210
    user 176 10 192 210
    button 10 226 30 380 "BMP file…"
    button 38 226 58 380 "Graphics bank"
    user 68 316 86 380
    checkbox 96 226 112 380 "Follows the measures"
    edit 124 320 140 376 ""
    edit 150 320 166 376 ""
    static 124 226 140 314 "Width (%):"
    static 150 226 166 314 "Height (%):"
    static 68 226 86 314 "Colour:"
}

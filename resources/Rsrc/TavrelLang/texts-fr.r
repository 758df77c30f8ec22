# The application's texts in French; texts-us.r holds the same entries in the other language.
# Entries no built code fetches yet stay empty until the code that shows them comes.

# Messages and labels, by number from 1.
'STR#' 1000 lang fr {
    ""  # 1
    ""  # 2
    "Impossible d'ouvrir le fichier %s."  # 3
    ""  # 4
    ""  # 5
    ""  # 6
    ""  # 7
    ""  # 8
    ""  # 9
    ""  # 10
    ""  # 11
    ""  # 12
    "Portez ce vieux whisky au juge blond qui fume"  # 13
    "page "  # 14
    "  "  # 15
    ""  # 16
    ""  # 17
    "Grille de la batterie…"  # 18
    "Propriétés de la portée…"  # 19
    "Tempo"  # 20
    "Seule la première portée fait le motif : les autres sont laissées de côté."  # 21
    "Autre taille…"  # 22
    "Style"  # 23
    "Taille du texte (1 à 127) :"  # 24
    ""  # 25
    ""  # 26
    "Certaines frappes de la portée « %s » ne tombent pas sur la nouvelle grille et seront déplacées. Continuer ?"  # 27
    "La grille de la portée « %s » est trop fine pour cette mesure. Prendre une division de 12 ?"  # 28
    "Le changement de mesure a déplacé les frappes des portées de batterie."  # 29
    ""  # 30
    ""  # 31
    ""  # 32
    ""  # 33
    "Nouveau nom de la portée :"  # 34
    ""  # 35
    ""  # 36
    ""  # 37
    ""  # 38
    "Aucun"  # 39
    "Paroles"  # 40
    ""  # 41
    "Supprimer cet accord du dictionnaire ?"  # 42
    ""  # 43
    ""  # 44
    "Nouveau nom :"  # 45
    ""  # 46
    "Nouveau motif"  # 47
    "Enregistrer la partition sous :"  # 48
    ""  # 49
    ""  # 50
    ""  # 51
    ""  # 52
    ""  # 53
    ""  # 54
    ""  # 55
    ""  # 56
    ""  # 57
    "Les paroles ont plus de mesures que la partition n'en joue : enlevez des « / »."  # 58
    "Portée %d"  # 59
    "Sans titre"  # 60
    ""  # 61
    ""  # 62
    "Nom de la nouvelle portée :"  # 63
    "Il n'y a pas de portée de paroles dans ce morceau."  # 64
    ""  # 65
    ""  # 66
    ""  # 67
    "Fichier CMF lu"  # 68
    ""  # 69
    ""  # 70
    ""  # 71
    "Lecture de la partition"  # 72
    "Fichier : %s"  # 73
    "Lecture de la portée %d"  # 74
    "Lecture des pistes d'accompagnement"  # 75
    "Lecture des instruments"  # 76
    "Lecture de la grille d'accords"  # 77
    "Enregistrement de la partition"  # 78
    "Écriture de la portée %d"  # 79
    "Écriture des reprises"  # 80
    "Écriture des pistes d'accompagnement"  # 81
    "Écriture des instruments"  # 82
    "Écriture de la grille d'accords"  # 83
    "Écriture des rythmes"  # 84
    "Écriture des changements d'armure et de mesure"  # 85
    "Lecture du fichier CMF"  # 86
    "Instruments lus"  # 87
    "Écriture du fichier CMF"  # 88
    "Un fichier CMF a 16 canaux : les portées à partir de la 17e les partagent."  # 89
    "Un fichier CMF joue 16 instruments au plus : les autres sont écrits mais ne seront pas tous entendus."  # 90
    "Instruments écrits"  # 91
    "Cette partition est déjà ouverte. L'ouvrir une seconde fois ?"  # 92
    "Ce format ne s'enregistre pas : la partition sera enregistrée au format standard."  # 93
    "L'enregistrement a échoué : le fichier précédent est intact."  # 94
    ""  # 95
    ""  # 96
    ""  # 97
    "Les liaisons ne peuvent pas joindre des silences : la sélection contient un silence."  # 98
    "Effacer le changement d'armure et de mesure à cette mesure ?"  # 99
    "Fichier : %s"  # 100
    "Type : %s"  # 101
    "Durée de jeu : %d min %02d s"  # 102
    "Portées : %d"  # 103
    "  Portée %d : %d événements, %d octets"  # 104
    "    tablature : %d octets"  # 105
    "Total : %d événements, %d octets"  # 106
    "Instruments : %d, %d octets"  # 107
    "Pistes d'accompagnement : %d, %d octets"  # 108
    "Partition : %d octets"  # 109
    "Mémoire libre : %d octets"  # 110
    ""  # 111
    ""  # 112
    ""  # 113
    "Cet instrument sert dans la partition. Le modifier quand même ?"  # 114
    "Le dictionnaire des accords de guitare ACCGUIT.DAT est introuvable."  # 115
    ""  # 116
    "Abandonner toutes les modifications du dictionnaire ?"  # 117
    "Le dictionnaire des accords de guitare est vide : aucun diagramme ne peut être posé."  # 118
    ""  # 119
    ""  # 120
    "Numéro du signe visé :"  # 121
    "Numéro du signe :"  # 122
    "Volta n° %d : jouée au premier passage, sautée ensuite."  # 123
    ""  # 124
    ""  # 125
    ""  # 126
    ""  # 127
    "Paroles…"  # 128
    "Encadrer les textes"  # 129
    "La fin de reprise n° %d (mesure %d) n'a pas de début. Continuer ?"  # 130
    "Le saut n° %d (mesure %d) ne trouve pas son signe. Continuer ?"  # 131
    "le début : la lecture commence à cette barre."  # 132
    "la fin : la lecture s'arrête à cette barre."  # 133
    "un début de reprise. "  # 134
    "fois"  # 135
    "une fin de reprise. "  # 136
    "Aucun début de reprise ne lui répond : la lecture s'arrête ici."  # 137
    "Elle renvoie au signe de la mesure %d après %d passage(s)."  # 138
    "Aucun signe ne lui répond : la lecture s'arrête ici."  # 139
    "un signe. "  # 140
    "Le renvoi de la mesure %d y ramène après %d passage(s)."  # 141
    "Aucun renvoi n'y ramène."  # 142
    "un renvoi au signe. "  # 143
    "Le passage est joué %d fois, de la mesure %d à la mesure %d."  # 144
    "Un groupe mal placé empêche l'activation de cette répétition."  # 145
    "Cette marque est "  # 146
    "Cloche du métronome"  # 147
    "Battement du métronome"  # 148
    ""  # 149
    "une fin de volta : la suite reprend après le groupe."  # 150
    "Volta n° %d : jouée à ce passage, à la place des précédentes."  # 151
    "Aucune fin de reprise ne lui répond."  # 152
    ""  # 153
    ""  # 154
    ""  # 155
    "Enregistrement de l'album des réglages"  # 156
    "Fermeture des sorties MIDI"  # 157
    ""  # 158
    ""  # 159
    ""  # 160
    ""  # 161
    "Fermeture des fenêtres"  # 162
    "Liste des partitions à rouvrir écrite"  # 163
    "Fin"  # 164
    ""  # 165
    ""  # 166
    ""  # 167
    ""  # 168
    ""  # 169
    ""  # 170
    ""  # 171
    ""  # 172
    ""  # 173
    ""  # 174
    ""  # 175
    ""  # 176
    ""  # 177
    ""  # 178
    ""  # 179
    ""  # 180
    ""  # 181
    ""  # 182
    ""  # 183
    ""  # 184
    ""  # 185
    ""  # 186
    ""  # 187
    ""  # 188
    "Cette partition est protégée. Mot de passe :"  # 189
    ""  # 190
    ""  # 191
    "La portée contient des notes, qui seront placées sur la grille de la batterie. Continuer ?"  # 192
    "L'instrument de la portée « %s » ne peut pas être installé."  # 193
    "Le pilote de la portée « %s » ne peut pas se préparer."  # 194
    ""  # 195
    ""  # 196
    ""  # 197
    "%d Ko, %d s"  # 198
    ""  # 199
    "Pas assez de mémoire pour le tampon d'enregistrement."  # 200
    ""  # 201
    ""  # 202
    ""  # 203
    "Motifs de pistes : %d octets, %d motifs"  # 204
    ""  # 205
    ""  # 206
    ""  # 207
    ""  # 208
    ""  # 209
    ""  # 210
    "Le fichier n'a pu prendre son nom : la partition est dans SOS_SAVE.MUS."  # 211
    ""  # 212
    ""  # 213
    "Haute %d"  # 214
    "(vide)"  # 215
    "Édition"  # 216
    "Effets"  # 217
    "Sélection : %d à %d"  # 218
    "Curseur : %d"  # 219
    "Boucle : %d à %d (%d)"  # 220
    "Pas de boucle"  # 221
    "%d échantillons"  # 222
    "%d Hz, %d bits"  # 223
    "%d Ko"  # 224
    "La conversion perd de la qualité. Continuer ?"  # 225
    "Créée le %02d/%02d/%d à %02d:%02d:%02d\rEnregistrée %d fois\rModifiée le %02d/%02d/%d à %02d:%02d:%02d\rTemps d'édition : %d h %02d min %02d s"  # 226
    "Enregistrer seulement la partie sélectionnée du son ?"  # 227
    "%d instrument(s) inutilisé(s) supprimé(s)."  # 228
    ""  # 229
    ""  # 230
    ""  # 231
    "La mémoire ne suffit pas pour tout le son. Garder ce qui tient ?"  # 232
    "Les données du son sont incomplètes dans ce fichier. Charger ce qu'il contient ?"  # 233
    "L'écran affiche moins de 256 couleurs : les partitions risquent d'être mal affichées. Continuer quand même ?"  # 234
    "Écrire le rapport du matériel Carte.log dans le dossier des réglages ?"  # 235
    ""  # 236
    ""  # 237
    ""  # 238
    ""  # 239
    ""  # 240
    ""  # 241
    ""  # 242
    ""  # 243
    ""  # 244
    ""  # 245
    "Sans titre"  # 246
    ""  # 247
    ""  # 248
    ""  # 249
    ""  # 250
    ""  # 251
    ""  # 252
    ""  # 253
    ""  # 254
    ""  # 255
    "Intégrer les échantillons numériques dans la partition ?"  # 256
    "Aucune"  # 257
    "Numérique"  # 258
    "Ramener toutes les mesures à leur largeur normale ?"  # 259
    ""  # 260
    "Cette partition vient d'une version plus récente du logiciel."  # 261
    "centimètres"  # 262
    "pouces"  # 263
    "Une partition a au plus %d mesures : %d mesures seulement ont été insérées."  # 264
    "Supprimer cette portée et tout ce qu'elle contient ?"  # 265
    "La portée contient des notes, qu'une portée de texte ne montre pas. Continuer ?"  # 266
    ""  # 267
    "Enregistrer le rendu audio sous :"  # 268
    "Rendu interrompu : le fichier contient la musique jusqu'à l'arrêt."  # 269
    ""  # 270
    ""  # 271
    ""  # 272
    ""  # 273
    ""  # 274
    "Ce fichier n'est pas d'un format connu."  # 275
    "La fin du fichier est endommagée. Ouvrir la partition quand même ?"  # 276
    ""  # 277
    ""  # 278
    "Les paroles sont trop longues : la fin n'est pas affichée."  # 279
    "Le dossier de cette partition est introuvable."  # 280
    ""  # 281
    "La note haute doit être comprise entre 0 et 127."  # 282
    "La note de base doit être comprise entre 0 et 127."  # 283
    "Le son enregistré ne peut pas être édité : pas assez de mémoire."  # 284
    "La sortie numérique n'accepte aucun des formats."  # 285
    "Les pistes d'accompagnement de cette partition seront enregistrées. Continuer ?"  # 286
    "Ouvrir une partition"  # 287
    "Choisissez un fichier %s (*.%s)"  # 288
    "Impossible d'ouvrir le fichier d'aide."  # 289
    "Mot de passe incorrect."  # 290
    "Nom de l'instrument :"  # 291
    "L'instrument doit avoir un nom."  # 292
    "Un autre instrument porte déjà ce nom."  # 293
    "Cette partition utilise des sorties absentes de cet ordinateur. Les remplacer ?"  # 294
    "Instrument de "  # 295
    "Garder les changements faits à cet instrument ?"  # 296
    "Les sons propres de l'instrument seront perdus. Continuer ?"  # 297
    "Créer un nouvel instrument ?"  # 298
    "Choisissez les instruments, puis cliquez sur Affecter."  # 299
    "Valeur incorrecte."  # 300
}

# The Undo item, by the edit's code; 70 offers to redo.
'STR#' 1002 lang fr {
    "Impossible d'annuler"  # 1
    "Annuler l'insertion de note"  # 2
    "Annuler l'effacement de note"  # 3
    "Annuler Couper"  # 4
    "Annuler Coller"  # 5
    "Annuler Effacer"  # 6
    "Annuler Transposer +1"  # 7
    "Annuler Transposer -1"  # 8
    "Annuler"  # 9
    "Annuler Transposer +12"  # 10
    "Annuler Transposer -12"  # 11
    "Annuler l'ajout de reprise"  # 12
    "Annuler l'effacement de reprise"  # 13
    "Annuler"  # 14
    "Annuler"  # 15
    "Annuler"  # 16
    "Annuler Lier les notes"  # 17
    "Annuler"  # 18
    "Annuler les vélocités"  # 19
    "Annuler"  # 20
    "Annuler le changement d'armure"  # 21
    "Annuler le déplacement de reprise"  # 22
    "Annuler le déplacement de note"  # 23
    "Annuler"  # 24
    "Annuler les durées"  # 25
    "Annuler Inverser les liaisons"  # 26
    "Annuler"  # 27
    "Annuler"  # 28
    "Annuler l'insertion de mesures"  # 29
    "Annuler"  # 30
    "Annuler les propriétés de note"  # 31
    "Annuler la nouvelle portée"  # 32
    "Annuler Supprimer les portées vides"  # 33
    "Annuler l'affectation des sorties"  # 34
    "Annuler Coller en fusionnant"  # 35
    "Annuler Legato"  # 36
    "Annuler le tempo"  # 37
    "Annuler le texte"  # 38
    "Annuler l'effacement de texte"  # 39
    "Annuler"  # 40
    "Annuler"  # 41
    "Annuler la suppression d'instruments"  # 42
    "Annuler"  # 43
    "Annuler"  # 44
    "Annuler"  # 45
    "Annuler"  # 46
    "Annuler"  # 47
    "Annuler l'effacement de changement d'armure"  # 48
    "Annuler"  # 49
    "Annuler"  # 50
    "Annuler"  # 51
    "Annuler"  # 52
    "Annuler la suppression de mesures"  # 53
    "Annuler"  # 54
    "Annuler"  # 55
    "Annuler"  # 56
    "Annuler"  # 57
    "Annuler"  # 58
    "Annuler le nom de la portée"  # 59
    "Annuler"  # 60
    "Annuler Quantiser"  # 61
    "Annuler"  # 62
    "Annuler"  # 63
    "Annuler"  # 64
    "Annuler"  # 65
    "Annuler le type de portée"  # 66
    "Annuler"  # 67
    "Annuler l'ajustement des silences"  # 68
    "Annuler l'incorporation des échantillons"  # 69
    "Refaire"  # 70
    "Annuler les largeurs de mesures"  # 71
    "Annuler Couleur"  # 72
    "Annuler le redimensionnement"  # 73
    "Annuler le déplacement"  # 74
    "Annuler"  # 75
    "Annuler l'effacement d'objet"  # 76
    "Annuler la modification d'image"  # 77
    "Annuler"  # 78
    "Annuler l'espacement des portées"  # 79
    "Annuler la suppression de portée"  # 80
    "Annuler les paroles"  # 81
    "Annuler la tablature"  # 82
}

# Drum names of the standard kit, notes 27 to 87.
'STR#' 1010 lang fr {
    "Q aigu"  # note 27
    "Slap"  # note 28
    "Scratch avant"  # note 29
    "Scratch arrière"  # note 30
    "Baguettes"  # note 31
    "Clic carré"  # note 32
    "Clic de métronome"  # note 33
    "Cloche de métronome"  # note 34
    "Grosse caisse acoustique"  # note 35
    "Grosse caisse 1"  # note 36
    "Cercle"  # note 37
    "Caisse claire acoustique"  # note 38
    "Claquement de mains"  # note 39
    "Caisse claire électrique"  # note 40
    "Tom basse grave"  # note 41
    "Charleston fermé"  # note 42
    "Tom basse aigu"  # note 43
    "Charleston au pied"  # note 44
    "Tom grave"  # note 45
    "Charleston ouvert"  # note 46
    "Tom médium grave"  # note 47
    "Tom médium aigu"  # note 48
    "Cymbale crash 1"  # note 49
    "Tom aigu"  # note 50
    "Cymbale ride 1"  # note 51
    "Cymbale chinoise"  # note 52
    "Cloche de ride"  # note 53
    "Tambourin"  # note 54
    "Cymbale splash"  # note 55
    "Cloche de vache"  # note 56
    "Cymbale crash 2"  # note 57
    "Vibraslap"  # note 58
    "Cymbale ride 2"  # note 59
    "Bongo aigu"  # note 60
    "Bongo grave"  # note 61
    "Conga aigu étouffé"  # note 62
    "Conga aigu ouvert"  # note 63
    "Conga grave"  # note 64
    "Timbale aiguë"  # note 65
    "Timbale grave"  # note 66
    "Agogo aigu"  # note 67
    "Agogo grave"  # note 68
    "Cabasa"  # note 69
    "Maracas"  # note 70
    "Sifflet court"  # note 71
    "Sifflet long"  # note 72
    "Guiro court"  # note 73
    "Guiro long"  # note 74
    "Claves"  # note 75
    "Wood-block aigu"  # note 76
    "Wood-block grave"  # note 77
    "Cuica étouffée"  # note 78
    "Cuica ouverte"  # note 79
    "Triangle étouffé"  # note 80
    "Triangle ouvert"  # note 81
    "Shaker"  # note 82
    "Grelots"  # note 83
    "Arbre à cloches"  # note 84
    "Castagnettes"  # note 85
    "Surdo étouffé"  # note 86
    "Surdo ouvert"  # note 87
}

# Drum names of the brush kit, notes 27 to 87.
'STR#' 1011 lang fr {
    "Q aigu"  # note 27
    "Slap"  # note 28
    "Scratch avant"  # note 29
    "Scratch arrière"  # note 30
    "Baguettes"  # note 31
    "Clic carré"  # note 32
    "Clic de métronome"  # note 33
    "Cloche de métronome"  # note 34
    "Grosse caisse acoustique"  # note 35
    "Grosse caisse 1"  # note 36
    "Cercle"  # note 37
    "Balai frappé"  # note 38
    "Balai claqué"  # note 39
    "Balai frotté"  # note 40
    "Tom basse grave"  # note 41
    "Charleston fermé"  # note 42
    "Tom basse aigu"  # note 43
    "Charleston au pied"  # note 44
    "Tom grave"  # note 45
    "Charleston ouvert"  # note 46
    "Tom médium grave"  # note 47
    "Tom médium aigu"  # note 48
    "Cymbale crash 1"  # note 49
    "Tom aigu"  # note 50
    "Cymbale ride 1"  # note 51
    "Cymbale chinoise"  # note 52
    "Cloche de ride"  # note 53
    "Tambourin"  # note 54
    "Cymbale splash"  # note 55
    "Cloche de vache"  # note 56
    "Cymbale crash 2"  # note 57
    "Vibraslap"  # note 58
    "Cymbale ride 2"  # note 59
    "Bongo aigu"  # note 60
    "Bongo grave"  # note 61
    "Conga aigu étouffé"  # note 62
    "Conga aigu ouvert"  # note 63
    "Conga grave"  # note 64
    "Timbale aiguë"  # note 65
    "Timbale grave"  # note 66
    "Agogo aigu"  # note 67
    "Agogo grave"  # note 68
    "Cabasa"  # note 69
    "Maracas"  # note 70
    "Sifflet court"  # note 71
    "Sifflet long"  # note 72
    "Guiro court"  # note 73
    "Guiro long"  # note 74
    "Claves"  # note 75
    "Wood-block aigu"  # note 76
    "Wood-block grave"  # note 77
    "Cuica étouffée"  # note 78
    "Cuica ouverte"  # note 79
    "Triangle étouffé"  # note 80
    "Triangle ouvert"  # note 81
    "Shaker"  # note 82
    "Grelots"  # note 83
    "Arbre à cloches"  # note 84
    "Castagnettes"  # note 85
    "Surdo étouffé"  # note 86
    "Surdo ouvert"  # note 87
}

# Drum names of the orchestra kit, notes 27 to 87.
'STR#' 1012 lang fr {
    "Charleston fermé"  # note 27
    "Charleston au pied"  # note 28
    "Charleston ouvert"  # note 29
    "Cymbale ride"  # note 30
    "Baguettes"  # note 31
    "Clic carré"  # note 32
    "Clic de métronome"  # note 33
    "Cloche de métronome"  # note 34
    "Grosse caisse acoustique"  # note 35
    "Grosse caisse 1"  # note 36
    "Cercle"  # note 37
    "Caisse claire de concert"  # note 38
    "Castagnettes"  # note 39
    "Caisse claire de concert"  # note 40
    "Timbales Fa"  # note 41
    "Timbales Fa#"  # note 42
    "Timbales Sol"  # note 43
    "Timbales Sol#"  # note 44
    "Timbales La"  # note 45
    "Timbales La#"  # note 46
    "Timbales Si"  # note 47
    "Timbales Do"  # note 48
    "Timbales Do#"  # note 49
    "Timbales Ré"  # note 50
    "Timbales Ré#"  # note 51
    "Timbales Mi"  # note 52
    "Timbales Fa"  # note 53
    "Tambourin"  # note 54
    "Cymbale splash"  # note 55
    "Cloche de vache"  # note 56
    "Cymbale crash 2"  # note 57
    "Vibraslap"  # note 58
    "Cymbale ride 2"  # note 59
    "Bongo aigu"  # note 60
    "Bongo grave"  # note 61
    "Conga aigu étouffé"  # note 62
    "Conga aigu ouvert"  # note 63
    "Conga grave"  # note 64
    "Timbale aiguë"  # note 65
    "Timbale grave"  # note 66
    "Agogo aigu"  # note 67
    "Agogo grave"  # note 68
    "Cabasa"  # note 69
    "Maracas"  # note 70
    "Sifflet court"  # note 71
    "Sifflet long"  # note 72
    "Guiro court"  # note 73
    "Guiro long"  # note 74
    "Claves"  # note 75
    "Wood-block aigu"  # note 76
    "Wood-block grave"  # note 77
    "Cuica étouffée"  # note 78
    "Cuica ouverte"  # note 79
    "Triangle étouffé"  # note 80
    "Triangle ouvert"  # note 81
    "Shaker"  # note 82
    "Grelots"  # note 83
    "Arbre à cloches"  # note 84
    "Castagnettes"  # note 85
    "Surdo étouffé"  # note 86
    "Surdo ouvert"  # note 87
}

# Drum names of the sound effects kit, notes 27 to 87.
'STR#' 1013 lang fr {
    "Q aigu"  # note 27
    "Slap"  # note 28
    "Scratch avant"  # note 29
    "Scratch arrière"  # note 30
    "Baguettes"  # note 31
    "Clic carré"  # note 32
    "Clic de métronome"  # note 33
    "Cloche de métronome"  # note 34
    "Grosse caisse acoustique"  # note 35
    "Grosse caisse 1"  # note 36
    "Cercle"  # note 37
    "Caisse claire acoustique"  # note 38
    "Q aigu"  # note 39
    "Slap"  # note 40
    "Scratch avant"  # note 41
    "Scratch arrière"  # note 42
    "Baguettes"  # note 43
    "Clic carré"  # note 44
    "Clic de métronome"  # note 45
    "Cloche de métronome"  # note 46
    "Bruit de frette"  # note 47
    "Guitare grattée montante"  # note 48
    "Guitare grattée descendante"  # note 49
    "Slap de contrebasse"  # note 50
    "Clé de flûte"  # note 51
    "Rires"  # note 52
    "Cris"  # note 53
    "Coup de poing"  # note 54
    "Battement de cœur"  # note 55
    "Pas 1"  # note 56
    "Pas 2"  # note 57
    "Applaudissements"  # note 58
    "Porte qui grince"  # note 59
    "Porte"  # note 60
    "Grattement"  # note 61
    "Carillon éolien"  # note 62
    "Moteur"  # note 63
    "Freinage"  # note 64
    "Voiture qui passe"  # note 65
    "Accident"  # note 66
    "Sirène"  # note 67
    "Train"  # note 68
    "Avion à réaction"  # note 69
    "Hélicoptère"  # note 70
    "Vaisseau spatial"  # note 71
    "Coup de feu"  # note 72
    "Mitrailleuse"  # note 73
    "Pistolet laser"  # note 74
    "Explosion"  # note 75
    "Chien"  # note 76
    "Galop"  # note 77
    "Oiseaux"  # note 78
    "Pluie"  # note 79
    "Tonnerre"  # note 80
    "Vent"  # note 81
    "Bord de mer"  # note 82
    "Ruisseau"  # note 83
    "Bulles"  # note 84
    "Castagnettes"  # note 85
    "Surdo étouffé"  # note 86
    "Surdo ouvert"  # note 87
}

# A jump's label: the pass on which it jumps, then its sign.
'STR#' 1023 lang fr {
    "%s fois : signe %d"  # 1
}

# The measure ruler's pop-up menu.
'STR#' 1036 lang fr {
    "Largeurs normales"  # 1
    "Élargir les mesures chargées"  # 2
}
